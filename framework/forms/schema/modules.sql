CREATE TABLE _Modules (
  ID varchar(50) COLLATE es_ci NOT NULL,
  Name varchar(50) COLLATE es_ci NOT NULL,
  Type smallint NOT NULL,
  Description varchar(100) COLLATE es_ci,
  Object text COLLATE es_ci,
  Created timestamp(3),
  Modified timestamp(3),
  PRIMARY KEY (ID, Name, Type)
)
GO
CREATE TABLE _ModulesUser (
  ID varchar(50) COLLATE es_ci NOT NULL,
  Usr smallint NOT NULL,
  VarName varchar(100) COLLATE es_ci NOT NULL,
  V_String varchar(255) COLLATE es_ci,
  V_Bool smallint,
  V_Integer integer,
  V_Float double precision,
  V_Object text COLLATE es_ci,
  Created timestamp(3),
  Modified timestamp(3),
  -- The company a layout was made in; the model picker lists it (empty when unknown).
  Empresa smallint,
  PRIMARY KEY (ID, Usr, VarName)
)
GO
-- Gives a user the module settings of another (the model user 0 for new users).
-- Settings are not per company; the company arguments are kept for the callers.
CREATE FUNCTION UsuarioCopiarParamsModelo(ModuloID varchar, EmpresaOrigen smallint, UsuarioOrigen smallint,
  EmpresaDestino smallint, UsuarioDestino smallint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  copied integer;
BEGIN
  INSERT INTO _ModulesUser (ID, Usr, VarName, V_String, V_Bool, V_Integer, V_Float, V_Object, Created, Modified)
    SELECT m.ID, UsuarioDestino, m.VarName, m.V_String, m.V_Bool, m.V_Integer, m.V_Float, m.V_Object,
           LOCALTIMESTAMP(3), LOCALTIMESTAMP(3)
      FROM _ModulesUser m
     WHERE m.ID = ModuloID AND m.Usr = UsuarioOrigen
  ON CONFLICT (ID, Usr, VarName) DO NOTHING;
  GET DIAGNOSTICS copied = ROW_COUNT;
  RETURN copied;
END
$$
GO
