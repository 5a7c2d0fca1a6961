-module(g).
f(X) when X > 0 andalso X < 9 -> case X of 1 -> a; _ -> receive M -> M after 0 -> b end end.
-spec g(#{atom() => [integer()]}) -> <<_:8>>.
g(#{k := V} = M) -> <<V:8>>, M#r{a = 1}, [Y || Y <- V, Y rem 2 =:= 0], try h() catch _:_ -> ok end.
