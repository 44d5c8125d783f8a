// Exit and Break inside a finally block leave it cleanly (Free Pascal refuses them)
function F(x: Integer): Integer;
begin
  Result := 0;
  try
    try
      Result := 1;
    finally
      if x > 0 then Exit;
      Result := 2;
    end;
  finally
    WriteLn('outer finally');
  end;
end;
var i: Integer;
begin
  WriteLn(F(1), ' ', F(0));
  for i := 1 to 3 do
  begin
    try
      WriteLn('body ', i);
    finally
      if i = 2 then Break;
    end;
  end;
  try
    try
      WriteLn('x');
    finally
      WriteLn('inner');
    end;
  finally
    WriteLn('outer');
  end;
end.
