// fpc
// finally order, re-raise, exception classes, Exit through finally
procedure Step(const Name: string);
begin
  WriteLn('step ', Name);
end;
function Risky(x: Integer): Integer;
begin
  try
    Step('in');
    if x = 0 then raise Exception.Create('cero');
    Result := 10 div x;
  finally
    Step('finally');
  end;
end;
function Early(x: Integer): string;
begin
  Result := 'start';
  try
    if x > 0 then Exit;
    Result := 'not exited';
  finally
    WriteLn('cleanup ', Result);
  end;
end;
var i: Integer;
begin
  try
    WriteLn(Risky(2));
    WriteLn(Risky(0));
  except
    on E: Exception do WriteLn('caught ', E.Message);
  end;
  try
    try
      raise EConvertError.Create('conv');
    except
      on E: EConvertError do begin WriteLn('inner ', E.ClassName); raise; end;
    end;
  except
    on E: Exception do WriteLn('outer ', E.ClassName, ' ', E.Message);
  end;
  WriteLn(Early(1)); WriteLn(Early(0));
  try StrToInt('x'); except on E: EConvertError do WriteLn('EConvertError'); end;
  try i := 0; i := 10 div i; WriteLn(i); except on E: EDivByZero do WriteLn('EDivByZero'); end;
  try
    try raise Exception.Create('a'); finally WriteLn('f1'); end;
  except
    WriteLn('handled');
  end;
  for i := 1 to 3 do
    try
      if i = 2 then Break;
      WriteLn('loop ', i);
    finally
      WriteLn('fin ', i);
    end;
  try
    raise Exception.Create('sin on');
  except
    on E: EConvertError do WriteLn('wrong');
    else WriteLn('else branch');
  end;
end.
