#include "CByteCountDlg.h"

#include "ApplicationName.h"
#include "ByteCountReading.h"
#include "ByteCountTexts.h"
#include "DialogBuilder.h"
#include "DialogPlacement.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr int TemplateId = 129;
constexpr int OkId = 1;
constexpr int CancelId = 2;
constexpr int FieldId = 1000;

} // namespace

CByteCountDlg::CByteCountDlg(QWidget* owner)
    : QDialog(owner)
{
    const QHash<int, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate(TemplateId));
    okButton = static_cast<QPushButton*>(controls.value(OkId));
    field = static_cast<QLineEdit*>(controls.value(FieldId));
    connect(okButton, &QPushButton::clicked, this, &CByteCountDlg::accept);
    connect(static_cast<QPushButton*>(controls.value(CancelId)), &QPushButton::clicked, this,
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
    field->setFocus();
    field->selectAll();
}
