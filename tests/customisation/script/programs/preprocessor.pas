// Conditional directives
{$DEFINE UNO}
begin
{$IFDEF UNO}
  WriteLn('uno');
{$ELSE}
  WriteLn('no uno');
{$ENDIF}
{$IFNDEF DOS}
  WriteLn('sin dos');
{$ENDIF}
{$UNDEF UNO}
{$IFDEF UNO}
  WriteLn('nunca');
  {$IFDEF X} WriteLn('x'); {$ENDIF}
{$ELSE}
  WriteLn('uno quitado');
{$ENDIF}
  (* comentario *) { otro } // y otro
  WriteLn('fin');
end.
