// A user at the real glimra32, for the end-to-end hand-over test. Qt loads this style plugin into
// the program only when the child's environment asks for it (QT_PLUGIN_PATH naming its folder and
// QT_STYLE_OVERRIDE=corvaneuser); the program itself knows nothing of it. The style looks like
// Fusion. When the viewer's main window is first shown, with the model of its command line open
// and the first polygon current, the user clicks the whole-texture tool "move right", chooses
// File > Save and closes the window.
// Exit code 7: a box or page came before the window (an error at start, the first-run pages);
// 6: a control the user needs is not there; 4: the viewer asked before closing, so the save left
// the model unsaved. Each is said on the error stream, so the test never waits on a box.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void giveUp(int code, const QString& why)
{
    std::fprintf(stderr, "glimra32's user: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    ::_exit(code);
}

// A box's title and texts, for the report.
QString describe(const QWidget& box)
{
    QString text = box.windowTitle();
    for (const auto* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            text += QStringLiteral(" | ") + label->text();
    return text;
}

class GlimraUser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (started_ || event->type() != QEvent::Show || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow() && shown->isModal())
            giveUp(7, QStringLiteral("before the window: ") + describe(*shown));
        if (watched->objectName() == QLatin1String("frmGlimra")) {
            started_ = true;
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [window] {
                if (window)
                    work(*window);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void work(QWidget& window)
    {
        auto* moveRight = window.findChild<QWidget*>(QStringLiteral("HOPIcon(1)"));
        if (!moveRight || !moveRight->isVisible())
            giveUp(6, QStringLiteral("no whole-texture tool \"move right\""));
        // A left click in the middle of the icon, as the user's mouse gives it.
        const QPointF middle = QRectF(moveRight->rect()).center();
        const QPointF global = moveRight->mapToGlobal(middle);
        QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(moveRight, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(moveRight, &release);
        auto* save = window.findChild<QAction*>(QStringLiteral("mnuSave"));
        if (!save)
            giveUp(6, QStringLiteral("no File > Save"));
        save->trigger();
        // A question on closing means the model is still unsaved; it is looked at from inside
        // the question's own loop.
        QTimer::singleShot(0, [] {
            if (const auto* box = QApplication::activeModalWidget())
                giveUp(4, QStringLiteral("asked on closing: ") + describe(*box));
        });
        window.close();
    }

    bool started_ = false;
};

} // namespace

class GlimraUserStyle : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "GlimraUserStyle.json")

public:
    QStyle* create(const QString& key) override
    {
        if (key.compare(QLatin1String("corvaneuser"), Qt::CaseInsensitive) != 0)
            return nullptr;
        qApp->installEventFilter(new GlimraUser(qApp));
        return new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
};

#include "GlimraUserStyle.moc"
