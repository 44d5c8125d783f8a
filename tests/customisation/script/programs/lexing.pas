// fpc
// Lexing: comments of three kinds, braces and slashes inside strings, character codes, case
{ a brace comment (* with a star comment inside *) }
(* a star comment { with a brace inside } *)
VAR S: STRING; N: integer;
Begin
  s := '{not a comment} // nor this (* nor this *)'; // a line comment
  WRITELN(S);
  s := 'It''s' + #32 + #$41 + #66'C'; writeln(s, ' ', LENGTH(s));
  n := $FF + 10; WriteLn(n);
END.
