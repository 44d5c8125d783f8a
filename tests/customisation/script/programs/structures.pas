// fpc
// Records, static and dynamic arrays, sets, enumerations, with
type
  TColor = (Red, Green, Blue);
  TColors = set of TColor;
  TPoint = record X, Y: Integer; end;
  TLine = record A, B: TPoint; Name: string; end;
  TArr = array[1..3] of Integer;
  TGrid = array[0..1, 0..2] of Integer;
const
  Primes: array[0..4] of Integer = (2, 3, 5, 7, 11);
  Origin: TPoint = (X: 0; Y: 0);
var
  p, q: TPoint; l: TLine; a, b: TArr; g: TGrid; da, db: array of Integer;
  cs: TColors; c: TColor; i, j, n: Integer; chars: set of Char;
procedure Move(var pt: TPoint; dx: Integer);
begin
  pt.X := pt.X + dx;
end;
begin
  p.X := 1; p.Y := 2; q := p; q.X := 5; WriteLn(p.X, ' ', q.X);
  Move(p, 10); WriteLn(p.X);
  l.A := p; l.B.Y := 9; l.Name := 'l'; WriteLn(l.A.X, ' ', l.B.Y, ' ', l.Name);
  a[1] := 1; a[2] := 2; a[3] := 3; b := a; b[2] := 20; WriteLn(a[2], ' ', b[2], ' ', Low(a), ' ', High(a), ' ', Length(a));
  for i := 0 to 1 do for j := 0 to 2 do g[i, j] := i * 10 + j;
  WriteLn(g[1, 2], ' ', g[0][1]);
  SetLength(da, 4); for i := 0 to High(da) do da[i] := i * i; n := 0;
  for i := Low(da) to High(da) do n := n + da[i]; WriteLn(Length(da), ' ', n);
  db := da; db[0] := 99; WriteLn(da[0]);
  SetLength(da, 2); WriteLn(Length(da), ' ', Length(db));
  n := 0; for i := 0 to 4 do n := n + Primes[i]; WriteLn(n, ' ', Origin.X);
  cs := [Red, Blue]; Include(cs, Green); Exclude(cs, Red);
  for c := Low(TColor) to High(TColor) do if c in cs then Write(Ord(c));
  WriteLn(' ', Green in cs, ' ', Red in cs, ' ', cs = [Green, Blue], ' ', [Blue] <= cs);
  cs := cs + [Red] - [Blue]; WriteLn(Red in cs, Blue in cs);
  WriteLn(Ord(Succ(Red)), ' ', Ord(Pred(Blue)), ' ', Ord(High(TColor)), ' ', Ord(Low(TColor)));
  chars := ['a'..'f', 'x'];
  WriteLn('c' in chars, ' ', 'g' in chars, ' ', 'x' in chars);
  with p do begin X := 100; Y := X + 1; end; WriteLn(p.X, ' ', p.Y);
  with l, A do begin X := 5; Name := 'w'; end; WriteLn(l.A.X, ' ', l.Name);
end.
