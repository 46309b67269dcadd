/*
 * Builds the About dialog once, in the constructor, with a fixed size. Each time it is shown, it
 * fills in the database version read from the first row of the data module's TableLocal. It opens
 * the table only when the table was closed, and m_openedLocal records this so that done, which
 * every close goes through, closes only a table the box opened itself. The box deletes itself when
 * it closes.
 */
#include "shell/aboutbox.h"

#include "shell/artwork.h"
#include "store/datamodule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

namespace {
// The caption is HTML-escaped before it goes into the anchor; the label opens the link itself on a
// click, and the tooltip shows the address.
QLabel* link(const QString& caption, const QString& url) {
    auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url, caption.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    l->setOpenExternalLinks(true);
    l->setToolTip(url);
    return l;
}
} // namespace

TFormAbout::TFormAbout(TDataModuleQF& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm) {
    setObjectName("FormAbout");
    setWindowTitle(QStringLiteral("About"));
    // done deletes the box, so a caller must not use its pointer after closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* logo = new QLabel;
    logo->setPixmap(logoPixmap(96, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Quillfern Information System"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::Heading.name()));

    auto* program = new QLabel(QStringLiteral("Program Version: 2.3"));
    auto* date = new QLabel(QStringLiteral("January 2007"));
    m_dbVersion = new QLabel(QStringLiteral("Database Version: "));
    m_dbVersion->setObjectName("LabelDBVersion");

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(title);
    text->addSpacing(6);
    text->addWidget(program);
    text->addWidget(date);
    text->addWidget(m_dbVersion);
    text->addSpacing(8);
    text->addWidget(
        link(QStringLiteral("Fenmark Quillfern webpage"), QString::fromLatin1(FenmarkPageUrl)));
    text->addWidget(link(QStringLiteral("Quillfern homepage"), QString::fromLatin1(HomePageUrl)));
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* landscape = new QLabel;
    landscape->setPixmap(landscapePixmap(360, 90, devicePixelRatioF()));
    landscape->setAlignment(Qt::AlignCenter);

    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(18, 18, 18, 14);
    all->setSpacing(12);
    all->addLayout(top);
    all->addWidget(landscape);
    all->addLayout(buttons);
    // Room for a long database version text without resizing the box.
    m_dbVersion->setMinimumWidth(m_dbVersion->fontMetrics().horizontalAdvance(
        QStringLiteral("Database Version: not available")));
    setFixedSize(sizeHint());
}

void TFormAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Table& local = m_dm.TableLocal;
    QString version;
    // When disconnected, the label reads "not available"; when connected, a table that cannot open
    // or has no rows leaves the version blank.
    if (m_dm.isConnected()) {
        // m_openedLocal becomes true only when this box opened the table; a table already open is
        // left as it is.
        if (!local.isOpen())
            m_openedLocal = local.open();
        if (local.isOpen() && !local.isEmpty()) {
            local.first();
            version = local.text("Version");
        }
    }
    m_dbVersion->setText(QStringLiteral("Database Version: ") +
                         (m_dm.isConnected() ? version : QStringLiteral("not available")));
}

void TFormAbout::ButtonCloseClick() {
    done(QDialog::Rejected);
}

void TFormAbout::done(int result) {
    // LocalInformation is closed only when this box opened it: the version
    // check may keep it open.
    if (m_openedLocal)
        m_dm.TableLocal.close();
    m_openedLocal = false;
    QDialog::done(result);
}

} // namespace qf::gui
