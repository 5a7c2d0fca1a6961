%% Greetings in a few languages.
-module(clean).
-export([greet/1, greeting/1]).

greet(Name) ->
    greeting(en) ++ ", " ++ Name.

greeting(en) -> "Hello";
greeting(de) -> "Hallo";
greeting(_) -> "Hi".
