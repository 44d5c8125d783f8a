-- Bank-statement lines and the links that reconcile them with journal lines.
-- NumOperacion is numbered by the server only: a program that tried to write
-- it would be refused.
CREATE TABLE BancosMovimientos (
  Empresa smallint NOT NULL,
  NumOperacion integer GENERATED ALWAYS AS IDENTITY,
  Banco varchar(20) COLLATE es_ci,
  FechaOperacion timestamp(3),
  FechaValorOperacion timestamp(3),
  CodConceptoComun varchar(2) COLLATE es_ci,
  ConceptoComun varchar(60) COLLATE es_ci,
  CodConceptoPropio varchar(3) COLLATE es_ci,
  ConceptoPropio varchar(60) COLLATE es_ci,
  SignoOperacion varchar(1) COLLATE es_ci,
  ImporteOperacion numeric(19,4) NOT NULL DEFAULT 0,
  DocumentoOperacion varchar(10) COLLATE es_ci,
  Referencia1 varchar(12) COLLATE es_ci,
  Referencia2 varchar(16) COLLATE es_ci,
  ConceptoOperacion varchar(250) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (NumOperacion)
)
GO
CREATE INDEX bancosmovimientos_banco ON BancosMovimientos (Empresa, Banco, FechaOperacion)
GO
-- A statement line reconciled with a journal line; many to many. The four
-- key values are unique whatever the company: the statement line's number
-- already is.
CREATE TABLE BancosMovimientosConciliacion (
  Empresa smallint NOT NULL,
  NumOperacion integer NOT NULL,
  AsientoEjercicio smallint NOT NULL,
  AsientoNumero integer NOT NULL,
  AsientoLinea integer NOT NULL,
  FechaCreado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (NumOperacion, AsientoEjercicio, AsientoNumero, AsientoLinea)
)
GO
CREATE INDEX bancosmovimientosconciliacion_asiento
  ON BancosMovimientosConciliacion (Empresa, AsientoEjercicio, AsientoNumero, AsientoLinea)
GO
-- The statement lines summed per company, bank, operation date and sign,
-- kept by the statement lines' triggers; a bank's balance reads a few rows
-- of it instead of every line.
SELECT talvo_summary_create('vistabancossaldos', ARRAY['empresa', 'banco', 'fechaoperacion', 'signooperacion'],
  'SELECT Empresa, Banco, FechaOperacion, SignoOperacion, SUM(ImporteOperacion) AS ImporteOperacion,'
  ' COUNT(*) AS NumMovi FROM BancosMovimientos GROUP BY Empresa, Banco, FechaOperacion, SignoOperacion',
  ARRAY['bancosmovimientos'])
GO
-- A line without bank, date or sign makes one group like any other.
DROP INDEX vistabancossaldos_key
GO
CREATE UNIQUE INDEX vistabancossaldos_key ON vistabancossaldos (empresa, banco, fechaoperacion, signooperacion)
  NULLS NOT DISTINCT
GO
