#pragma once

#include <QString>
#include <memory>

#include "platform/core/Currency.h"

// The supplier base-tariff text file the converter libraries write: a header
// line, then one article a line in up to six TAB-separated fields.
namespace talvo {

class TfwTextFile;

// Where the converter libraries write the file: the installation setting
// "TarbaseFile", by default TALVO/TARBASE/TARBASE.XLS under the user's data
// folder.
QString TarbaseFilePath();

class TTarbaseFile final {
public:
    // On the installation's file; tests name their own.
    explicit TTarbaseFile(const QString &fileName = TarbaseFilePath());
    ~TTarbaseFile();
    TTarbaseFile(const TTarbaseFile &) = delete;
    TTarbaseFile &operator=(const TTarbaseFile &) = delete;

    QString FileName() const;

    // Opens the file; the header becomes the current line, never parsed.
    void Open();
    // Reads and parses the next line; at the end Eof turns true and the
    // fields keep the last line's values.
    void Next();
    bool Eof() const;
    void Close();
    // Removes the file; a missing one is no error.
    void DeleteFile();
    // The lines of the file, header included (0 for an empty file).
    int CountLines();
    // Fills the fields from a line's text.
    void ParseLine(const QString &line);

    QString Referencia;
    QString Descripcion;
    Currency Tarifa;
    Currency Dto1;
    QString SustituidaPor;
    QString Notas;

private:
    std::unique_ptr<TfwTextFile> m_file;
};

} // namespace talvo
