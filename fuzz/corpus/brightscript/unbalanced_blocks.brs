namespace app.ui
class Player
  function play(x as dynamic) as dynamic
    if a then
      if b then y = 1
    end if
    for i = 0 to n
      while m.busy
        x = i
    end for
  end function
end namespace
namespace app.net
sub fetch()
  if ok then done() ?
end sub
