// fpc
// Arrays of records, nested arrays, Exit with a value, Result, string compares
type
  TItem = record Name: string; Qty: Integer; Tags: array of string; end;
  TMatrix = array of array of Integer;
var
  items: array of TItem; m: TMatrix; i, j, total: Integer; it: TItem; s: string;
  codes: array of Integer;
function Find(const Name: string): Integer;
var k: Integer;
begin
  for k := 0 to High(items) do
    if items[k].Name = Name then Exit(k);
  Result := -1;
end;
function Describe(n: Integer): string;
begin
  Result := 'n=';
  Result := Result + IntToStr(n);
  if n > 1 then Result := Result + ' (varios)';
end;
begin
  SetLength(items, 3);
  for i := 0 to 2 do begin items[i].Name := 'item' + IntToStr(i); items[i].Qty := i * 10; end;
  items[1].Qty := items[1].Qty + 5;
  SetLength(items[2].Tags, 2); items[2].Tags[1] := 'rojo';
  it := items[2]; it.Name := 'copia'; it.Tags[0] := 'azul';
  WriteLn(items[2].Name, ' ', it.Name, ' ', items[2].Tags[0], ' ', Length(it.Tags));
  WriteLn(Find('item1'), ' ', Find('nada'), ' ', items[Find('item1')].Qty);
  SetLength(m, 3);
  for i := 0 to 2 do begin SetLength(m[i], i + 1); for j := 0 to i do m[i][j] := i * j; end;
  total := 0; for i := 0 to High(m) do for j := 0 to High(m[i]) do total := total + m[i, j];
  WriteLn(total, ' ', Length(m[2]));
  WriteLn(Describe(1), '; ', Describe(3));
  s := 'abc';
  WriteLn('B' < 'a', ' ', s = 'abc', ' ', s[High(s)], ' ', 'a' = s[1], ' ', s <> 'ABC');
  SetLength(codes, 5); for i := 0 to 4 do codes[i] := i + 1;
  codes := Copy(codes, 1, 3); WriteLn(Length(codes), ' ', codes[0], codes[2]);
  i := 7;
  case i mod 3 of 0: WriteLn('cero'); 1: WriteLn('uno'); else WriteLn('dos'); end;
end.
