// fpc
// Integer wrapping, negative div/mod, shifts and the ordinal types
var a, b: Integer; c: Int64; w: Byte; sh: ShortInt; wd: Word; d: Cardinal; big: Int64;
begin
  a := 2147483647; b := a + 1; WriteLn(b);
  c := a + 1; WriteLn(c);
  c := a * 2; WriteLn(c);
  w := 255; w := w + 1; WriteLn(w);
  sh := 127; Inc(sh); WriteLn(sh);
  wd := 0; Dec(wd); WriteLn(wd);
  d := 0; d := d - 1; WriteLn(d);
  big := 9223372036854775807; big := big + 1; WriteLn(big);
  WriteLn(-7 div 2, ' ', -7 mod 2, ' ', 7 mod -2, ' ', -7 div -2);
  WriteLn(a shl 1, ' ', 1 shl 31, ' ', -8 shr 1, ' ', c shl 3);
  WriteLn(High(Integer) + 1, ' ', Low(Integer), ' ', High(Byte), ' ', High(Word));
  WriteLn(5 and 3, ' ', 5 or 3, ' ', 5 xor 3, ' ', not 0);
  WriteLn(Abs(-5), ' ', Sqr(7), ' ', Odd(3));
end.
