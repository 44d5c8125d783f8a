// fpc
// Loops, case, break and continue, bounds read once, short-circuit
var i, n, calls: Integer; s: string;
function Touch(b: Boolean): Boolean;
begin
  Inc(calls);
  Result := b;
end;
begin
  for i := 5 downto 1 do begin if i = 4 then Continue; if i = 2 then Break; Write(i, ' '); end;
  WriteLn;
  n := 3;
  for i := 1 to n do begin n := 10; Write(i); end;
  WriteLn(' ', i);
  i := 0; repeat Inc(i) until i >= 3; WriteLn(i);
  i := 0; while i < 10 do i := i + 3; WriteLn(i);
  for i := 1 to 12 do
    case i of
      1, 2: Write('a');
      3..5: Write('b');
      10: Write('c');
    else
      Write('-');
    end;
  WriteLn;
  s := 'x';
  case s[1] of 'a'..'m': WriteLn('low'); 'n'..'z': WriteLn('high'); end;
  calls := 0;
  if Touch(False) and Touch(True) then WriteLn('no');
  if Touch(True) or Touch(True) then WriteLn('yes');
  WriteLn(calls);
  for i := 3 to 1 do WriteLn('never');
  if not (1 > 2) then WriteLn('not ok') else WriteLn('else');
end.
