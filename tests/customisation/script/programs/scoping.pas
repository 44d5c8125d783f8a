// fpc
// Name scopes: locals hide globals, with hides locals, parameters, Result
type TP = record X, Y: Integer; end;
var X: Integer; Total: Integer;
procedure Q;
var X: Integer; p: TP;
begin
  X := 1; p.X := 0;
  with p do X := 5;
  WriteLn(X, ' ', p.X);
end;
procedure AddTo(Total: Integer);
begin
  Total := Total + 100;
  WriteLn('param ', Total);
end;
function Twice(X: Integer): Integer;
begin
  Result := X * 2;
  Result := Result + 1;
end;
begin
  X := 10; Total := 1;
  Q;
  AddTo(Total);
  WriteLn(X, ' ', Total, ' ', Twice(X));
end.
