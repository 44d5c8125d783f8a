-- What serving an order writes on its delivery notes beyond the editor's
-- columns: the order line's figures still pending after the shipment, the
-- quote the line came from and the web order of the header.
ALTER TABLE AlbaranesVentasLin
  ADD COLUMN IF NOT EXISTS UnidadesPdtes numeric(19,4),
  ADD COLUMN IF NOT EXISTS CantPdte numeric(19,4),
  ADD COLUMN IF NOT EXISTS EnvasesPdtes double precision,
  ADD COLUMN IF NOT EXISTS NumPresupuesto varchar(20) COLLATE es_ci
GO
-- The invoice a corrective or duplicate note was copied from (the web-shop
-- order of the header comes with the packaging's columns).
ALTER TABLE AlbaranesVentasCab
  ADD COLUMN IF NOT EXISTS AbonoDeFactura varchar(20) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS AbonoFechaFra timestamp(3)
GO
-- The last delivery note or transfer made from an order.
ALTER TABLE DocumentosVentasCab
  ADD COLUMN IF NOT EXISTS NumAlbaran varchar(20) COLLATE es_ci
GO
