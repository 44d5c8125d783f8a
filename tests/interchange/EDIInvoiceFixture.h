#pragma once

// The sales documents the invoice sends read, for the logic and the window
// tests.
namespace talvo::test {

// Company 1 with its fiscal data; masters; invoices with their notes.
// F1 an invoice, F2 and F3 credit notes, F7 one of seven VAT rows, FNOPO one
// without operational point, FNOEAN one whose product has no EAN-13; R*
// invoices for relations (only their headers are read).
inline constexpr const char *kEDIInvoiceFixture = R"sql(
DELETE FROM Empresa;
INSERT INTO Empresa (ID, Nombre, NIF, Parametros) VALUES (1, 'Mi Empresa', 'B11111111',
  'NombreFiscal=Mi Empresa SL' || chr(13) || chr(10) || 'DomicilioFiscal=Calle Mayor 1' || chr(13) || chr(10)
  || 'Poblacion=Lleida' || chr(13) || chr(10) || 'CPostal=25001' || chr(13) || chr(10)
  || 'RegistroMercantil=Reg. Merc. Lleida T1');
INSERT INTO PuntosOperacionales (Empresa, Codigo, Descripcion, EAN) VALUES (1, 'PO1', 'Tienda', '8400000000017');
INSERT INTO CentralesCompra (Empresa, Codigo, Descripcion, EAN) VALUES (1, 'CEN', 'Central', '8400000000055'),
  (1, 'CEN2', 'Otra', '8400000000062');
INSERT INTO FormasPago (Empresa, Codigo, Descripcion, EquivalenciaEDI) VALUES (1, 'FP', 'Giro', '42'),
  (1, 'FP2', 'Otro', '10'), (1, 'FPX', 'Sin', NULL);
INSERT INTO Clientes (Empresa, Codigo, Nombre, NombreFiscal, SuCodigo, EDI_Pide, EDI_Recibe, EDI_Factura)
  VALUES (1, 100, 'Cliente', 'Cliente SA', 'PROV9', 'CPIDE', 'CRECIBE', 'CFACT');
INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, EDI_Pide, EDI_Recibe, EDI_Factura)
  VALUES (1, 100, 'E1', 'Almacén', 'EPIDE', '', 'EFACT');
INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras) VALUES (1, 'P1', 'Uno', '8412345678905'),
  (1, 'P2', 'Dos', NULL);
INSERT INTO FacturasVentas (Empresa, Numero, Fecha, Estado, Cliente, Nombre, NombreFiscal, Direc1, Direc2, Poblacion,
  CPostal, NIF, CentralCompras, PuntoOperacional, FormaPago, RegimenIVA, ImporteNeto, ImporteDtos, PorcFinan,
  ImporteFinan, ImporteIRPF, ImporteIVA, ImporteIPV, ImporteSuplidos, FacturaAbonada) VALUES
  (1, 'F1', '2024-03-15', 1, 100, 'Cliente', '', 'C/ Ñandú', '2º', 'Huesca', '22001', 'A22222222', 'CEN', 'PO1', 'FP',
    1, 100, 10, 0, 0, 0, 21, 0, 0, NULL),
  (1, 'F2', '2024-03-15', 1, 100, 'Cliente', 'Cliente SA', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, -50, 0, 5, 2.5,
    0, -10.5, 0, 0, 'F0'),
  (1, 'F3', '2024-03-15', 1, 100, 'Cliente', 'Cliente SA', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, -0.01, 0, 2,
    -1.2, 0, 0, 0, 0, ''),
  (1, 'F7', '2024-03-15', 1, 100, 'Cliente', 'Cliente SA', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, 28, 0, 0, 0, 0,
    2.8, 0, 0, NULL),
  (1, 'FNOPO', '2024-03-15', 1, 100, 'Cliente', '', '', '', '', '', '', 'CEN', '', 'FP', 0, 1, 0, 0, 0, 0, 0, 0, 0,
    NULL),
  (1, 'FNOEAN', '2024-03-15', 1, 100, 'Cliente', '', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, 1, 0, 0, 0, 0, 0, 0,
    0, NULL),
  (1, 'R1', '2024-03-01', 2, 100, 'Cliente', '', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, -0.5, 0.25, 0, 0, 0, 0,
    0, 0, NULL),
  (1, 'R2', '2024-03-02', 2, 100, 'Cliente', '', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, -1.1, 0, 0, 0, 0.1, 0.2,
    0.05, 0, NULL),
  (1, 'R0', '2024-03-03', 2, 100, 'Cliente', '', '', '', '', '', '', 'CEN', 'PO1', 'FP', 0, 0, 0, 0, 0, 0, 0, 0, 0,
    NULL);
INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES (1, 'F1', 'A1'), (1, 'F2', 'A2'), (1, 'F3', 'A2'),
  (1, 'F7', 'A2'), (1, 'FNOPO', 'A2'), (1, 'FNOEAN', 'A9');
INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, VenCliente, FraCliente, EnvCodigo, SuReferencia, Departamento)
  VALUES (1, 'A1', '2024-03-14', 100, 100, 'E1', 'PED-77', 'D01'), (1, 'A2', '2024-03-14', 100, 100, '', 'PED-78', ''),
  (1, 'A9', '2024-03-14', 100, 100, '', '', '');
INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, CodigoClienteProducto, NumeroSerie,
  Cantidad, CantAFacturar, IVA, IPV, PrecioVenta, PrecioNetoDL, DtoLinea1, DtoLinea2, DtoLinea3, DtoCantidad,
  DtoCliente, Importe) VALUES
  (1, 'A1', 1, 'P1', 'Tornillo', 'REF-1', 'L7', 10, 8, 21, 0, 12.5, 11.25, 10, 0, 0, 0, 5, 85.5),
  (1, 'A1', 2, '  ', 'Texto', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (1, 'A9', 1, 'P2', 'Sin EAN', '', '', 1, 1, 21, 0, 1, 1, 0, 0, 0, 0, 0, 1);
INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA) VALUES
  (1, 'F1', '1', 100, 21, 21),
  (1, 'F7', '1', 1, 10, 0.1), (1, 'F7', '2', 2, 10, 0.2), (1, 'F7', '3', 3, 10, 0.3), (1, 'F7', '4', 4, 10, 0.4),
  (1, 'F7', '5', 5, 10, 0.5), (1, 'F7', '6', 6, 10, 0.6), (1, 'F7', '7', 7, 10, 0.7);
INSERT INTO Efectos (Empresa, Numero, Cartera, Factura, FechaVto, ImportePdte) VALUES
  (1, 1, 0, 'F1', '2024-05-15', 60.5), (1, 2, 0, 'F1', '2024-04-15', 60), (1, 3, 1, 'F1', '2024-03-30', 99);
)sql";

} // namespace talvo::test
