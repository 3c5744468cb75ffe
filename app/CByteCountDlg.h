#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

// Asks how many data bytes a "Tavinel 1.7" or "Tavinel 1.6" sender will send.
// The receiver window keeps one for its whole life, so each opening shows the
// last number read from the field on OK, even one the range check refused.
class CByteCountDlg : public QDialog {
    Q_OBJECT
public:
    explicit CByteCountDlg(QWidget* owner = nullptr);

    // Opens centred over the owner, showing `value` in the field, with the
    // focus on OK so that Enter at once accepts it.
    int exec() override;
    // Reads the field into `value`; closes only when it holds a count in range.
    void accept() override;

    int32_t value = 0;

private:
    bool ReadField();
    void Refuse(const QString& message);

    QPushButton* okButton = nullptr;
    QLineEdit* field = nullptr;
};
