-- What the delivery-note card and its packaging read beyond the document
-- data: the web-shop order a note came from, whether its packing list or
-- package labels were printed, and the free text of each line.
ALTER TABLE AlbaranesVentasCab
  ADD COLUMN IF NOT EXISTS eCommerceId integer,
  ADD COLUMN IF NOT EXISTS ImpresoPackingList smallint DEFAULT 0
GO
ALTER TABLE AlbaranesVentasLin
  ADD COLUMN IF NOT EXISTS Memo text COLLATE es_ci
GO
