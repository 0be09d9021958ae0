// The non-blocking error window.
#include "app/alert_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The Qt::Dialog flag makes this a separate top-level window even when it has a parent, and
// NonModal keeps the other windows usable while it is shown.
TAlertWindow::TAlertWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle("Quorvel - erreur");
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    fMessage = new QLabel(this);
    fMessage->setWordWrap(true);
    // Selectable so the operator can copy the error text.
    fMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fCounter = new QLabel(this);
    auto* ok = new QPushButton("OK", this);
    layout->addWidget(fMessage);
    layout->addWidget(fCounter);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &TAlertWindow::Acknowledge);
    resize(420, 140);
}

void TAlertWindow::Show(const std::string& line)
{
    ++fCount;
    fMessage->setText(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
    fCounter->setText(fCount == 1 ? QString("1 erreur depuis l'ouverture de cette fenetre")
                                  : QString("%1 erreurs depuis l'ouverture de cette fenetre").arg(fCount));
    // A window that is already visible is only updated and not shown again, so a burst of errors
    // keeps to one window.
    if (!isVisible())
        show();
}

QString TAlertWindow::LatestText() const { return fMessage->text(); }

void TAlertWindow::Acknowledge()
{
    // Resetting the count makes the counter start over with the first error after OK.
    fCount = 0;
    hide();
}
