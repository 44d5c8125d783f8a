#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "framework/util/fwException.h"

namespace talvo {

class EfwTextFileError : public EfwException {
public:
    using EfwException::EfwException;
};

// The operating system's I/O error codes the file texts are keyed by.
enum TfwIOErrorCode {
    ioFileNotFound = 2,
    ioPathNotFound = 3,
    ioTooManyOpenFiles = 4,
    ioAccessDenied = 5,
    ioWriteProtected = 19,
    ioDriveNotReady = 21,
    ioSharingViolation = 32,
    ioReadBeyondEof = 100,
    ioDiskFull = 101,
    ioFileNotAssigned = 102,
    ioFileNotOpen = 103,
    ioNotOpenForInput = 104,
    ioNotOpenForOutput = 105,
    ioInvalidInput = 106,
    ioNullFileName = 161,
};

// The Spanish text of an I/O error code ("?" for unknown codes).
QString IOErrorText(int code);
// The platform's code for a POSIX errno of a file operation.
int IOErrorCodeFromErrno(int err);
// text + "." + LF + "Archivo: " + fileName + LF LF + "(Mensaje Sistema: " + systemMessage + ")"
QString IOErrorMessage(int code, const QString &fileName, const QString &systemMessage);

// Reads or writes a text file one line at a time through TextLine.
// Lines are read up to LF (a CR before it is dropped) and written with CR LF;
// the bytes are in the code page named by Encoding (the ANSI one by default).
class TfwCustomTextFile {
public:
    enum TMode : unsigned char { fmRead = 0, fmRewrite = 1, fmAppend = 2 };

    TfwCustomTextFile();
    virtual ~TfwCustomTextFile();
    TfwCustomTextFile(const TfwCustomTextFile &) = delete;
    TfwCustomTextFile &operator=(const TfwCustomTextFile &) = delete;

    QString FileName;
    unsigned char Mode = fmRead;
    bool ConfirmOverwrite = true;
    QString TextLine;
    // "windows-1252", "IBM850", "UTF-8" or any name QStringConverter knows.
    QString Encoding = QStringLiteral("windows-1252");

    int LineNo() const { return m_lineNo; }
    bool Active() const { return m_file != nullptr; }
    bool Eof() const { return m_eof; }
    bool Exists() const;

    virtual void ClearLine();
    virtual void BeforeWriteLine() { }
    virtual void AfterReadLine() { }
    virtual void NewLine();
    virtual void Open();
    virtual void Close();
    virtual void Next();
    virtual void Post();
    virtual void First();
    virtual void Last();

    // Asks before an existing file is rewritten; answers true for Yes. The
    // window layer installs the program's Yes/No box at start-up; until then
    // every question is answered No.
    using ConfirmFunction = std::function<bool(const QString &question)>;
    static void SetConfirmFunction(ConfirmFunction confirm);

protected:
    // The script file class rewrites without asking and lets the errors of
    // Next and Post pass as they come.
    bool m_askBeforeRewrite = true;
    bool m_translateLineErrors = true;
    // Throws the class's own error; the default is EfwTextFileError.
    virtual void ThrowError(const QString &message) const;
    [[noreturn]] void RaiseError(const QString &message) const;
    [[noreturn]] void RaiseIOError(int code, const QString &systemMessage) const;
    void CheckReadable() const;

private:
    void openFile(const char *mode);
    bool readLine(QString *line, int *errorCode, QString *systemMessage);
    // A failed read or write: translated, or as it came (EInOutError).
    [[noreturn]] void lineError(int code, const QString &systemMessage) const;

    std::FILE *m_file = nullptr;
    int m_lineNo = 0;
    bool m_eof = true;
};

class TfwTextFile : public TfwCustomTextFile { };

// The error a file operation met that was not translated (script files).
class EInOutError : public EfwException {
public:
    EInOutError(int code, const QString &message)
        : EfwException(message)
        , ErrorCode(code)
    {
    }
    int ErrorCode;
};

// Appends the fields of one delimited line to list: a field opening with a
// double quote runs to the quote that stands before a separator or at the
// end; a doubled quote inside gives one quote.
void SplitDelimitedLine(const QString &text, QStringList &list, QChar separator);

} // namespace talvo
