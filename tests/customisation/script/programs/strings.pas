// fpc
// String routines, 1-based indexes, Copy past the end, value semantics
var s, t: string; c: Char; i: Integer;
begin
  s := 'Hola Mundo';
  WriteLn(Length(s), ' ', Pos('Mundo', s), ' ', Pos('x', s), ' ', Copy(s, 6, 100), '|', Copy(s, 20, 2), '|', Copy(s, 0, 4));
  t := s; t[1] := 'h'; WriteLn(s, ' ', t);
  Delete(s, 1, 5); Insert('Gran ', s, 1); WriteLn(s);
  Delete(s, 50, 2); Insert('!', s, 100); WriteLn(s);
  WriteLn('[', Trim('  x y  '), '][', TrimLeft('  a '), '][', TrimRight(' b  '), ']');
  WriteLn(UpperCase('ñandú abc'), ' ', LowerCase('ABC'), ' ', UpCase('q'));
  WriteLn(StringReplace('aXbXc', 'x', '-', [rfReplaceAll, rfIgnoreCase]), ' ', StringReplace('aXbXc', 'X', '-', []));
  WriteLn(QuotedStr('O''Brien'), ' ', CompareText('abc', 'ABC'), ' ', CompareText('a', 'b') < 0, ' ', SameText('Si', 'SI'));
  WriteLn(IntToStr(-42), ' ', StrToIntDef('12a', 7), ' ', StrToInt(' 42'), ' ', StrToInt('$FF'), ' ', IntToHex(255, 4));
  WriteLn(BoolToStr(True), ' ', BoolToStr(False), ' ', BoolToStr(True, True));
  c := 'a'; Inc(c); WriteLn(c, Chr(65), Ord('z'), ' ', c < 'c', ' ', 'abc' < 'abd');
  t := '';
  for i := 1 to 3 do t := t + Chr(Ord('a') + i - 1) + '-';
  WriteLn(t, ' ', StringOfChar('*', 3), ' ', 'a' + 'b');
  SetLength(t, 2); WriteLn(t, Length(t));
end.
