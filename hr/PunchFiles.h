#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "hr/PunchRegistration.h"

namespace talvo::hr {

class TdcRHMarcajes;

// Formats of a punch file to import.
enum TPunchFileFormat : int { pfTalvo = 0, pfZK = 1 };

// The punches of a punch text file (TAB-separated, an "ID" header line
// skipped, blank lines ignored): the program's own ten fields with `mode`
// as their Modo, or the terminal vendor's attendance data (Modo 1).
// `strictCoordinates`: a longitude or latitude that is no number stops the
// reading (ConvertError) instead of reading 0.
TMarcajes ReadPunchLines(
    const QStringList &lines, TPunchFileFormat format, int mode = pmManual, bool strictCoordinates = false);
// One line of each format; false for a blank line.
bool ReadOwnPunchLine(const QString &line, TMarcaje &punch, bool strictCoordinates);
bool ReadVendorPunchLine(const QString &line, TMarcaje &punch);

// The header line and one line per punch of the row `punches` stands on,
// as the export writes them (without the line end).
QString PunchFileHeader();
QString PunchFileLine(const TdcRHMarcajes &punches);

// Reads the file's lines (an error text when it cannot be read).
QStringList ReadPunchFile(const QString &fileName, QString *error = nullptr);
// Writes the header and a line per row of `punches` (from the first), CR LF
// ended, in a file only its owner may read; the system's reason on failure.
QString WritePunchFile(const QString &fileName, TdcRHMarcajes &punches);
// The same with the punch lines already made (PunchFileLine), in their order.
QString WritePunchFile(const QString &fileName, const QStringList &lines);

// "Marcajes remotos empresa " + company + ".txt"
QString RemotePunchFileName(int company);

// Imports the company's remote-punch file of `folder`, if there is one: the
// file is first claimed by a rename (a claimed file left by a failed run is
// taken first), its lines are passed to `logLine`, its punches registered
// as remote ones, and the claimed file is deleted once they are stored. A
// failure leaves the claimed file for the next run and goes on. Returns how
// many punches were registered.
int ImportRemotePunches(const QString &folder, int company, TkvMarcajes &registrar,
    const std::function<void(const QString &)> &logLine = {});

} // namespace talvo::hr
