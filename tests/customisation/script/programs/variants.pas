// Variants and Null
var v, w: Variant; i: Integer; s: string;
begin
  v := 5; w := '7'; WriteLn(v + w);
  v := 'abc'; w := 'def'; WriteLn(v + w);
  v := Null; WriteLn(VarIsNull(v), ' ', VarIsNull(v + 1), ' ', VarToStr(v), '|');
  v := Unassigned; WriteLn(VarIsEmpty(v));
  v := 2.5; WriteLn(v * 2);
  v := 42; i := v; s := v; WriteLn(i + 1, ' ', s + '!');
  v := True; WriteLn(v);
  v := 10; WriteLn(v > 9, ' ', v = 10);
  try
    v := 'xyz'; i := v; WriteLn(i);
  except
    on E: EVariantError do WriteLn('EVariantError');
  end;
end.
