-- What the invoicing process writes to an invoice beyond its document data
-- and what posting reads: the withholding, the project certification and the
-- commission, collection and credit totals.
ALTER TABLE FacturasVentas
  ADD COLUMN IF NOT EXISTS Observaciones text COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS Responsable varchar(50) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS PagoTarjetaTipo varchar(20) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS PagoTarjetaNumero varchar(30) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS PagoTarjetaTitular varchar(100) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS PagoTarjetaCaduca varchar(10) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS GrupoContable varchar(20) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS CalculoIRPF smallint,
  ADD COLUMN IF NOT EXISTS GrupoIRPF smallint,
  ADD COLUMN IF NOT EXISTS MetodoFacturacion smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CertificacionTexto varchar(250) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS CertificacionNum integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ImporteCobradoACuenta numeric(19,4),
  ADD COLUMN IF NOT EXISTS Comision numeric(19,4),
  ADD COLUMN IF NOT EXISTS ImporteAbonado numeric(19,4)
GO
