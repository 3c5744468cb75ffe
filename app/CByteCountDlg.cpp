/*
 * Runs a modal dialog that turns typed text into the byte count held in value. exec() fills the
 * field from value, accept() reads it back through ReadField(), and a refusal shows a message and
 * leaves the dialog open for correction. Callers should take value only when exec() returns
 * Accepted.
 */
#include "CByteCountDlg.h"

#include "ApplicationName.h"
#include "ByteCountReading.h"
#include "ByteCountTexts.h"
#include "ControlIds.h"
#include "DialogControls.h"
#include "DialogBuilder.h"
#include "DialogPlacement.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

CByteCountDlg::CByteCountDlg(QWidget* owner)
    : QDialog(owner)
{
    const QHash<int, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate(DialogId::ByteCount));
    okButton = FindControl<QPushButton>(controls, ByteCountControl::Ok);
    field = FindControl<QLineEdit>(controls, ByteCountControl::Field);
    connect(okButton, &QPushButton::clicked, this, &CByteCountDlg::accept);
    connect(FindControl<QPushButton>(controls, ByteCountControl::Cancel), &QPushButton::clicked, this,
            &CByteCountDlg::reject);
}

int CByteCountDlg::exec()
{
    field->setText(QString::number(value));
    okButton->setFocus();
    CentreOverOwner(*this);
    return QDialog::exec();
}

void CByteCountDlg::accept()
{
    if (!ReadField())
        return;
    QDialog::accept();
}

bool CByteCountDlg::ReadField()
{
    const std::optional<int32_t> number = ReadByteCount(field->text().toStdString());
    if (!number) {
        Refuse(QString::fromUtf8(ByteCountText::NotANumber));
        return false;
    }
    // Stored before the range check: 2000000 is refused as above 1048576, yet after a Cancel it is
    // still in value and shows at the next opening.
    value = *number;
    if (!ByteCountInRange(value)) {
        Refuse(QString::fromUtf8(ByteCountText::OutOfRange).arg(ByteCountMinimum).arg(ByteCountMaximum));
        return false;
    }
    return true;
}

void CByteCountDlg::Refuse(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, ApplicationName(), message, QMessageBox::Ok, this);
    box.exec();
    // The whole entry is selected, so that typing replaces it.
    field->setFocus();
    field->selectAll();
}
