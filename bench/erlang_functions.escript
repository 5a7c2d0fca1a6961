#!/usr/bin/env escript
%% -*- erlang -*-
%% Lists the function clauses of Erlang files as Erlang's own parser reads them, to count how
%% many of them the function scan finds: one line a clause, FILE<TAB>LINE<TAB>NAME<TAB>KIND,
%% KIND `function` for a function's first clause and `clause` for each one after it (the scan
%% reports every clause as a function of its own, at the line of its name).
%%
%% The scan reads the text as written, every branch of -ifdef/-if included and macros left
%% unexpanded, so the forms are read with epp_dodger first, which does the same. A form that
%% epp_dodger cannot read (a macro standing where its rewriting leaves no valid form) is read
%% by epp instead, which expands the macros it knows: no include paths are given, so only the
%% headers beside the file are read, and a form neither parser reads is named on standard
%% error. Clauses of included files are not listed, nor those a macro call writes
%% (?wr_record(state).): the text holds no clause there, so the scan has none to report;
%% each is named on standard error.
%%
%%   escript bench/erlang_functions.escript [--parameters] FILE... > clauses.tsv
%%
%% With --parameters each line has a fifth column, the clause's number of arguments (its
%% function's arity), for bench/argument_counts.js --listing.
%%
%% Compare the lines with the start lines of the functions of folder_review_bench's RESULTS
%% file.
-mode(compile).

main(["--parameters" | Files]) ->
    put(parameters, true),
    main(Files);
main(Files) ->
    lists:foreach(fun list_file/1, Files).

list_file(File) ->
    {Dodged, Failed} = dodger_clauses(File),
    Seen = sets:from_list([Line || {Line, _, _} <- Dodged]),
    Expanded = [C || {Line, _, _} = C <- epp_clauses(File, Failed), not sets:is_element(Line, Seen)],
    Clauses = lists:sort(Dodged ++ Expanded),
    Parameters = get(parameters) =:= true,
    [io:format("~ts\t~b\t~ts\t~s~ts~n", [File, Line, Name, Kind, [[$\t | integer_to_list(Arity)] || Parameters]])
     || {Line, {Name, Arity}, Kind} <- Clauses],
    ok.

%% The clauses epp_dodger reads, and the lines where the forms it could not read stand: from
%% the line of the form before each (an error's line is where the parser stopped inside the
%% form) up to the next form's.
dodger_clauses(File) ->
    case epp_dodger:quick_parse_file(File, [{no_fail, false}]) of
        {ok, Forms} ->
            Lines = [form_line(F) || F <- Forms],
            Around = lists:zip3(lists:droplast([0 | Lines]), Forms, tl(Lines ++ [infinity])),
            Failed = [{form_line(F), Before, After} || {Before, {error, _} = F, After} <- Around],
            {lists:append([clauses_of(F) || F <- Forms]), Failed};
        {error, Reason} ->
            io:format(standard_error, "~ts: epp_dodger: ~p~n", [File, Reason]),
            {[], [{1, 0, infinity}]}
    end.

%% The clauses epp reads within the spans epp_dodger could not read.
epp_clauses(_File, []) ->
    [];
epp_clauses(File, Spans) ->
    case epp:parse_file(File, [{includes, []}, {macros, []}, {location, {1, 1}}]) of
        {ok, Forms} ->
            Own = own_forms(filename:basename(File), Forms, true),
            Lost = [loc_line(Loc) || {error, {Loc, _, _}} <- Own],
            [io:format(standard_error, "~ts:~b: no parser reads this form~n", [File, L])
             || L <- Lost, lists:any(fun({_, From, To}) -> L > From andalso L < To end, Spans)],
            Text = source_lines(File),
            [C || {Line, _, _, _} = At <- lists:append([clauses_at(F) || F <- Own]), in_spans(Line, Spans),
                  C <- unless_written_by_macro(Text, File, At)];
        {error, Reason} ->
            io:format(standard_error, "~ts: epp: ~p~n", [File, Reason]),
            []
    end.

%% The forms of the file itself, those of included files (after a -file attribute naming
%% another file, up to one naming this file again) left out.
own_forms(_Base, [], _Own) ->
    [];
own_forms(Base, [{attribute, _, file, {Name, _}} = F | Rest], _Own) ->
    Own = filename:basename(Name) =:= Base,
    [F || Own] ++ own_forms(Base, Rest, Own);
own_forms(Base, [F | Rest], Own) ->
    [F || Own] ++ own_forms(Base, Rest, Own).

clauses_of(Form) ->
    [{Line, Name, Kind} || {Line, _, Name, Kind} <- clauses_at(Form)].

%% Each clause's line and column (0 where the form has none), name and arity, and kind.
clauses_at({function, _, Name, Arity, Clauses}) ->
    Named = {io_lib:write_atom(Name), Arity},
    Kinds = ["function" | lists:duplicate(length(Clauses) - 1, "clause")],
    [{erl_anno:line(A), column(A), Named, K} || {{clause, A, _, _, _}, K} <- lists:zip(Clauses, Kinds)];
clauses_at(_) ->
    [].

column(Anno) ->
    case erl_anno:column(Anno) of
        undefined -> 0;
        Column -> Column
    end.

%% A clause epp read where the text has a macro call is one the macro writes. epp places such
%% a clause at the macro's name, or at the argument that names it; a clause of the text stands
%% first on its line or after the ';' or '.' ending another.
unless_written_by_macro(Text, File, {Line, Column, Name, Kind}) ->
    Source = if Line =< tuple_size(Text) -> element(Line, Text); true -> <<>> end,
    Before = binary_to_list(binary:part(Source, 0, min(byte_size(Source), max(0, Column - 1)))),
    case lists:dropwhile(fun(C) -> lists:member(C, " \t\r") end, lists:reverse(Before)) of
        [] -> Own = true;
        [Last | _] -> Own = lists:member(Last, ";.")
    end,
    case Own of
        true ->
            [{Line, Name, Kind}];
        false ->
            io:format(standard_error, "~ts:~b: a clause written by a macro~n", [File, Line]),
            []
    end.

source_lines(File) ->
    {ok, Bin} = file:read_file(File),
    list_to_tuple(binary:split(Bin, <<"\n">>, [global])).

form_line({error, {Loc, _, _}}) -> loc_line(Loc);
form_line({eof, Loc}) -> loc_line(Loc);
form_line(Form) when is_tuple(Form), tuple_size(Form) >= 2 ->
    case element(2, Form) of
        Loc when is_integer(Loc); is_tuple(Loc) -> loc_line(Loc);
        Anno -> erl_anno:line(Anno)
    end;
form_line(_) -> 0.

loc_line({Line, _Column}) -> Line;
loc_line(Line) when is_integer(Line) -> Line;
loc_line(Anno) -> erl_anno:line(Anno).

in_spans(Line, Spans) ->
    lists:any(fun({_, From, To}) -> Line >= From andalso Line < To end, Spans).
