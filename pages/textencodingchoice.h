#pragma once

#include <QComboBox>

// The encoding a delimited text file is read in, for a file that says
// nothing of it (no byte-order mark): the encoding detected from its bytes
// first, then the common ones of every region. The current item's data is
// the encoding's name, empty for the detected one (the reader decides).
class TextEncodingChoice : public QComboBox {
    Q_OBJECT

public:
    explicit TextEncodingChoice(QWidget *parent);

    // Fills the list for the file: "Detected" first, then the others; the
    // detected one is chosen. The file is not read here (the scan reads it
    // once); the list names what was detected when it drops down.
    void ShowFor(const QString &path);
    // The name chosen, empty for the detected encoding.
    [[nodiscard]] QString Chosen() const { return currentData().toString(); }

    // Whether the wizard reads the file as delimited text (.csv, .tsv, .txt).
    [[nodiscard]] static bool IsDelimitedText(const QString &path);
    // What the reader makes of the file's first bytes: the byte-order mark's
    // encoding, UTF-8 when they are valid UTF-8, else windows-1252.
    [[nodiscard]] static QString DetectedEncoding(const QString &path);

protected:
    void showPopup() override;

private:
    QString m_path;
};
