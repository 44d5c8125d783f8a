// fpc
// Write and WriteLn: enumeration names, Value:Width and Value:Width:Decimals
type TC = (Rojo, Verde);
var c: TC;
begin
  c := Verde;
  WriteLn(c, ' ', Rojo);
  WriteLn(42:5, '|', 'ab':4, '|', 3.14159:0:2, '|', 2.5:8:3, '|', True:6, '|', -7:3);
end.
