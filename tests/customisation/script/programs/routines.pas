// fpc
// Parameters by value, var, const and out; forward; recursion; Exit
procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t;
end;
procedure Twice(x: Integer);
begin
  x := x * 2;
end;
procedure GetPair(out a: Integer; out b: string);
begin
  a := 7; b := 'siete';
end;
function Odd2(n: Integer): Boolean; forward;
function Even2(n: Integer): Boolean;
begin
  if n = 0 then Result := True else Result := Odd2(n - 1);
end;
function Odd2(n: Integer): Boolean;
begin
  if n = 0 then Result := False else Result := Even2(n - 1);
end;
function Fib(n: Integer): Integer;
begin
  if n < 2 then begin Result := n; Exit; end;
  Result := Fib(n - 1) + Fib(n - 2);
end;
function Greet(const Name: string; Polite: Boolean = True): string;
begin
  if Polite then Greet := 'Buenos días, ' + Name else Greet := 'Hola, ' + Name;
end;
var a, b: Integer; s: string;
begin
  a := 1; b := 2; Swap(a, b); WriteLn(a, ' ', b);
  Twice(a); WriteLn(a);
  GetPair(a, s); WriteLn(a, ' ', s);
  WriteLn(Even2(10), ' ', Odd2(7), ' ', Fib(20));
  WriteLn(Greet('Ana'), '; ', Greet('Luis', False));
end.
