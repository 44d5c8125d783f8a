#pragma once

#include <QDate>
#include <QString>

#include "platform/core/Currency.h"

// Journal entries appended to the interchange files of outside accounting
// programs: the LDG file "Asientos.txt" and the A3 file "SUENLACE.DAT". Both
// are fixed-width text, one record a line, ended by CR LF. Nothing here
// reads or writes the database.
namespace talvo {

class TAsiento;

// Number fields of the LDG file. `decimals` 0 to 4; more raise EfwException
// "Demasiados Decimales"; a width below 1 gives an empty text. A value too
// large for the width gives a longer text: callers check the width.
// The absolute value in units of 10^-decimals, zero-padded to width - 1
// digits, then "+" (zero or positive) or "-": 123.45 gives 000012345+.
QString FormatLDGAmount(Currency value, int width, int decimals);
// The absolute value in units of 10^-decimals, zero-padded to width: 5.5
// gives 0550.
QString FormatLDGPercent(Currency value, int width, int decimals);

// Number fields of the A3 file, two decimals. The sign, then width - 4
// integer digits, ".", the decimals: 123.45 gives +0000000123.45 at 14.
QString FormatA3SignedAmount(Currency value, int width);
// Without a sign, width - 3 integer digits: 21 gives 21.00 at 5.
QString FormatA3Amount(Currency value, int width);

// An account code widened to `digits` characters: its first four characters,
// zeros, then the rest (43000001 to 10 gives 4300000001).
QString ExpandAccountCodeTo(const QString &code, int digits);

// Appends the entry to folder/Asientos.txt and returns that file name. The
// file goes on collecting entries while its first line says "PENDIENTE" at
// column 29; any other file there is replaced by a new one with its header.
// An entry with a number or code wider than its field is refused (EStop,
// naming the field) before anything is written. `writtenOn` dates a new
// file's header.
QString ExportarAsientoLDG(
    const TAsiento *asiento, const QString &folder, const QDate &writtenOn = QDate::currentDate());

// The company an A3 export writes for.
struct TA3ExportCompany {
    int Empresa = 0; // the active company, written when EmpresaA3 is empty
    int SubcuentasLong = 8; // ContableSubcuentasLong
};

// Appends the entry to folder/SUENLACE.DAT (created when missing) and returns
// that file name. `empresaA3`: the company code in the outside program
// (empty: the active company); `digits`: the length of its sub-account codes
// (0: the company's own). Refuses, before writing, a value wider than its
// field.
QString ExportarAsientoA3(const TAsiento *asiento, const QString &folder, const QString &empresaA3, int digits,
    const TA3ExportCompany &company);

// Creates folder/SUENLACE.DAT empty. An existing file is replaced only when
// the user agrees; a No ends the calling operation silently (EAbort).
void CreateA3ExportFile(const QString &folder);

} // namespace talvo
