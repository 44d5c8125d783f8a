#pragma once

#include "framework/util/fwTxtFil.h"

namespace talvo {

class ETextFileError : public EfwException {
public:
    using EfwException::EfwException;
};

// The text file class of customer scripts: the program's text file without
// the overwrite question, with the errors of Next and Post left untranslated
// (EInOutError), plus Append and GetSize.
class TTextFile : private TfwCustomTextFile {
public:
    enum TTextFileMode : unsigned char { fmInput = 0, fmOutput = 1, fmAppend = 2 };

    TTextFile();

    using TfwCustomTextFile::Active;
    using TfwCustomTextFile::Close;
    using TfwCustomTextFile::Encoding;
    using TfwCustomTextFile::Eof;
    using TfwCustomTextFile::Exists;
    using TfwCustomTextFile::FileName;
    using TfwCustomTextFile::First;
    using TfwCustomTextFile::Last;
    using TfwCustomTextFile::LineNo;
    using TfwCustomTextFile::Next;
    using TfwCustomTextFile::Open;
    using TfwCustomTextFile::Post;
    using TfwCustomTextFile::TextLine;

    TTextFileMode Mode() const { return static_cast<TTextFileMode>(TfwCustomTextFile::Mode); }
    void SetMode(TTextFileMode mode) { TfwCustomTextFile::Mode = mode; }
    // Starts a new line.
    void Append() { ClearLine(); }
    // The size in bytes, 0 for a missing file; raises while the file is open.
    qint64 GetSize() const;

private:
    void ThrowError(const QString &message) const override;
};

} // namespace talvo
