/*
 * Builds the box for a long message and remembers the button that answered it. The caller adds its
 * answers with AddAnswer, then calls FitToScreen, shows the box and reads ClickedAnswer. That
 * pointer is set by a click or, when the box is dismissed, by reject; copying and saving leave it
 * alone.
 */
#include "ui/dialogs/DetailsBox.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/FormatMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>

namespace {
// The window frame and title bar, which the dialog's own size leaves out.
constexpr int FrameAllowance = 48;
constexpr int MinimumWidth = 560;
constexpr int MinimumListLines = 6;
} // namespace

// The child widgets start without a parent; the button box and the grid adopt them, so the dialog
// deletes them. Captions are read from the parameter because m_captions is initialised only after
// the buttons.
TDetailsBox::TDetailsBox(const TMessageText& text, QStyle::StandardPixmap icon, const QHash<QString, QString>& captions)
    : LblSummary(new QLabel(text.Summary)), TxtDetails(new QPlainTextEdit(text.Details)),
      BtnCopy(new QPushButton(captions.value(QStringLiteral("MsgDlgCopy")))),
      BtnSave(new QPushButton(captions.value(QStringLiteral("MsgDlgSave")))), Buttons(new QDialogButtonBox),
      m_text(text), m_captions(captions)
{
    setObjectName(QStringLiteral("DetailsBox"));
    setModal(true);
    LblSummary->setObjectName(QStringLiteral("LblSummary"));
    LblSummary->setWordWrap(true);
    LblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblSummary->setTextFormat(Qt::PlainText);
    LblSummary->setVisible(!text.Summary.isEmpty());
    TxtDetails->setObjectName(QStringLiteral("TxtDetails"));
    TxtDetails->setReadOnly(true);
    TxtDetails->setMinimumHeight(TxtDetails->fontMetrics().lineSpacing() * MinimumListLines);
    BtnCopy->setObjectName(QStringLiteral("BtnCopy"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    Buttons->addButton(BtnCopy, QDialogButtonBox::ActionRole);
    Buttons->addButton(BtnSave, QDialogButtonBox::ActionRole);
    // The action buttons keep the box open; only an answer closes it.
    BtnCopy->setAutoDefault(false);
    BtnSave->setAutoDefault(false);
    connect(BtnCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(PlainText()); });
    connect(BtnSave, &QPushButton::clicked, this, &TDetailsBox::Save);

    auto* iconLabel = new QLabel;
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(extent, extent));
    iconLabel->setAlignment(Qt::AlignTop);
    auto* grid = new QGridLayout(this);
    grid->addWidget(iconLabel, 0, 0, 2, 1);
    grid->addWidget(LblSummary, 0, 1);
    grid->addWidget(TxtDetails, 1, 1);
    grid->addWidget(Buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}

// m_clicked is set before accept(), so it's in place by the time the box closes. The order of
// calls also matters to reject, which takes the first answer of a role.
QPushButton* TDetailsBox::AddAnswer(const QString& caption, QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = Buttons->addButton(caption, role);
    m_answers.append({button, role});
    connect(button, &QPushButton::clicked, this, [this, button] {
        m_clicked = button;
        accept();
    });
    return button;
}

void TDetailsBox::reject()
{
    if (!m_clicked) {
        // The outer loop runs over roles, so a Cancel beats a No whatever order they were added
        // in: Yes, No, Cancel gives Cancel, and Yes, No gives No. With several answers of neither
        // role, m_clicked stays null and the box still closes.
        for (QDialogButtonBox::ButtonRole escape : {QDialogButtonBox::RejectRole, QDialogButtonBox::NoRole})
            for (const auto& [button, role] : m_answers)
                if (!m_clicked && role == escape)
                    m_clicked = button;
        if (!m_clicked && m_answers.size() == 1)
            m_clicked = m_answers.first().first;
    }
    QDialog::reject();
}

QString TDetailsBox::PlainText() const
{
    return m_text.Summary.isEmpty() ? m_text.Details : m_text.Summary + QLatin1Char('\n') + m_text.Details;
}

void TDetailsBox::FitToScreen()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize room = shown->availableGeometry().size() - QSize(FrameAllowance, FrameAllowance);
    setMaximumSize(room);
    // As tall as the whole list, when the screen holds it.
    const QFontMetrics metrics = TxtDetails->fontMetrics();
    const int lines = int(m_text.Details.count(QLatin1Char('\n'))) + 2;
    QSize wanted = sizeHint();
    // sizeHint() already counts the list's own hint, so only the difference is added: 40 newlines
    // give 42 lines, at 16 pixels 672, and with a hint of 192 the box grows by 480.
    wanted.rheight() += std::max(0, lines * metrics.lineSpacing() - TxtDetails->sizeHint().height());
    // Wide enough that a line naming two paths mostly stays one line.
    wanted.setWidth(std::max({wanted.width(), MinimumWidth, room.width() * 3 / 5}));
    // Bounded last, so the screen wins over MinimumWidth. With 1872 pixels of room the width is
    // 1123, or more if the hint is wider.
    resize(wanted.boundedTo(room));
}

void TDetailsBox::Save()
{
    const QString path = Dialogs().SaveFileName(this, m_captions.value(QStringLiteral("MsgDlgSaveTitle")), {},
                                                m_captions.value(QStringLiteral("MsgDlgTextFiles")), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    // Written whole or not at all.
    QSaveFile file(path);
    // The checks stop at the first failure, so commit(), which puts the file in place, runs only
    // after a good write. Otherwise an existing file stays as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write((PlainText() + QLatin1Char('\n')).toUtf8()) < 0
        || !file.commit())
        Dialogs().MessageDlg(FormatMessage(m_captions.value(QStringLiteral("MsgDlgSaveFailed")), {path}),
                             TMsgDlgType::Error, mbOK);
}
