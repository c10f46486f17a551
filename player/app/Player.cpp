#include "Player.h"

#include "EventPump.h"
#include "PlayerWindow.h"
#include "ScreenSaverInhibitor.h"
#include <platform/LaunchToken.h>
#include <slide/SlideGeometry.h>

#include <albumstore/AlbumDatabasePassword.h>
#include <platform/AppSetup.h>
#include <platform/Clock.h>
#include <platform/Dialogs.h>
#include <platform/PictureLoader.h>
#include <platform/Random.h>

#include <QDir>
#include <QFile>

namespace picbook::player {

namespace {

const QString kAlbumFolder = QStringLiteral("My Picbook");

QString withSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

Player::Player(PlayerServices services)
    : m_services(std::move(services)),
      m_effectSettings(m_component), m_effectContext{m_effectSettings, m_services.clock,
                                                     m_services.random, m_services.dialogs,
                                                     [pump = &m_services.pump] {
                                                         pump->processEvents();
                                                     }},
      m_session(m_state, m_component, m_services.dialogs, m_sequence, m_services.prompts),
      m_composer(m_session.cnAlbum(), m_component, m_surfaces.picLoadNew, m_surfaces.picProcess),
      m_host({m_state, m_controls, m_session, m_composer, m_surfaces, m_sequence, m_component,
              m_effectContext}),
      m_engine(m_state, m_controls, m_host, m_services.pump, m_services.clock),
      m_inhibitor(std::make_unique<ScreenSaverInhibitor>()) {
    m_component.setRandom(&m_services.random);
    m_component.setClock(&m_services.clock);
    m_sequence.onChosen = [this](qint32 itemData) { m_engine.chooseSequence(itemData); };
    const bool trace = qEnvironmentVariable("PICBOOK_TRACE") == QStringLiteral("1");
    m_host.setTrace(trace);
    m_session.setTrace(trace);
    m_host.onShutdown = [this] { m_inhibitor->release(); };
}

Player::~Player() = default;

void Player::setWindow(PlayerWindow *window) {
    m_window = window;
    m_host.setWindow(window);
}

QString Player::appSetupPath() {
    bool write = false;
    QString value;
    m_component.OpenZhuCeBiao(write, value, QStringLiteral("AppSetupPath"));
    value = value.trimmed();
    return value.isEmpty() ? QString() : withSlash(value);
}

QString Player::albumFolder() {
    QString base = appSetupPath();
    // Without an application directory the folder goes to the user's home,
    // the nearest thing to "the root of the current drive" one may write to.
    if (base.isEmpty())
        base = withSlash(QDir::homePath());
    return base + kAlbumFolder;
}

void Player::prepareAlbumFolder() {
    const QString folder = albumFolder();
    if (!m_component.isValidateDirectory(folder))
        QDir().mkdir(folder); // one level only; a failure is ignored
}

int Player::Main(const CommandLine &commandLine) {
    // Installation on first start; a failed step is retried next time.
    AppSetup::run();
    seedProcessRandom(std::uint64_t(m_services.clock.now().toMSecsSinceEpoch()));
    m_component.setProcessKeyName(snapkit::Variant(QString::fromLatin1(kProductKey)));
    prepareAlbumFolder();
    // The shared album database password is a setting, never a constant here.
    m_session.setDatabasePassword(albumDatabasePassword());
    m_state.argumentText = commandLine.argumentText;

    PlayerMode mode = commandLine.mode;
    switch (mode) {
    case PlayerMode::ScreenSaver:
    case PlayerMode::Preview:
    case PlayerMode::ChangePassword:
    case PlayerMode::Configure:
        // The screen-saver modes and the parameter dialog are not offered yet;
        // "/A" ends at once on this platform in any case.
        m_state.bolScreenSaver = true;
        return 0;
    case PlayerMode::LaunchNoPassword: {
        // Only the designer may skip the play password: it hands over a
        // one-time token for exactly this album.
        const QString token = qEnvironmentVariable(LaunchToken::EnvironmentVariable);
        qunsetenv(LaunchToken::EnvironmentVariable);
        if (LaunchToken::consume(token, commandLine.albumPath) != LaunchToken::Result::Valid)
            mode = PlayerMode::LaunchWithPassword;
        break;
    }
    default:
        break;
    }

    if (m_window) {
        m_window->showWindow();
        m_services.pump.processEvents();
        m_window->setToolbarEnabled(false);
        m_window->giveFocus();
    }

    switch (mode) {
    case PlayerMode::PlainStart:
        plainStart();
        break;
    case PlayerMode::LaunchWithPassword:
        if (m_window)
            m_window->showSplash();
        m_engine.WaitSeconds(2);
        launch(commandLine.albumPath, true);
        break;
    case PlayerMode::LaunchNoPassword:
        launch(commandLine.albumPath, false);
        break;
    default:
        break;
    }

    if (m_window) {
        m_window->setToolbarEnabled(true);
        m_window->giveFocus();
    }
    m_engine.RunSlideshow();
    return 0;
}

void Player::launch(const QString &path, bool askPassword) {
    if (!m_state.bolExit)
        openAndFill(path, askPassword);
}

void Player::plainStart() {
    if (m_window)
        m_window->showSplash();
    m_engine.WaitSeconds(4);
    // The album chooser: until it has its own window, the open dialog in the
    // album folder, offered again after an album that would not open.
    while (!m_state.bolExit) {
        FileDialogRequest request;
        request.title = QStringLiteral("Please Select Picbook");
        request.filter = QStringLiteral("Snapfolio Files(*.pbk)|*.pbk");
        request.directory = albumFolder();
        const QStringList chosen = m_services.dialogs.openFiles(request);
        if (chosen.isEmpty() || openAndFill(chosen.constFirst(), true))
            return;
    }
}

bool Player::openAndFill(const QString &path, bool askPassword) {
    if (!m_session.OpenAlbum(path, askPassword))
        return false;
    m_session.FillSequenceList();
    if (!m_state.bolScreenSaver)
        m_inhibitor->inhibit();
    return true;
}

void Player::windowLoaded(QSize screen) {
    m_surfaces.resize(screen);
    if (!m_state.bolScreenSaver)
        drawStartPicture();
    m_controls.isAutoPlay = true;
    m_controls.bolEffect = true;
    setMusicOpen(m_component.getInfoFromIniFile(QStringLiteral("Current"),
                                                QStringLiteral("MusicOpen"),
                                                QStringLiteral("1")) == QStringLiteral("1"));
}

void Player::windowResized(QSize inner) {
    m_surfaces.resize(inner);
}

void Player::drawStartPicture() {
    const QString path =
        m_component.getInfoFromIniFile(QStringLiteral("Current"), QStringLiteral("CoverFile2"),
                                       appSetupPath() + QStringLiteral("cover2.gif"));
    if (path.trimmed().isEmpty() || !m_component.FileExists(path))
        return;
    Surface &view = m_surfaces.picView;
    const QRect whole(QPoint(0, 0), view.geometry().size());
    PictureLoader loader(path);
    const auto stored = loader.size();
    if (!stored)
        return;
    const auto placed = slide::fitRect(*stored, whole, false);
    const auto image = loader.read(placed ? placed->size() : QSize());
    if (!image)
        return;
    view.clear();
    slide::SlideComposer::PaintFitted(*image, *stored, view, whole, false);
    view.refresh();
}

void Player::windowUnloading() {
    const QString cover =
        m_component.getInfoFromIniFile(QStringLiteral("Current"), QStringLiteral("CoverFile"),
                                       appSetupPath() + QStringLiteral("cover.gif"));
    if (!cover.trimmed().isEmpty() && m_component.FileExists(cover))
        QFile::remove(cover);
}

void Player::setMusicOpen(bool open) {
    m_controls.isMusicOpen = open;
    m_component.WriteInfoToIniFile(QStringLiteral("Current"), QStringLiteral("MusicOpen"),
                                   open ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_window)
        m_window->refreshToggles();
}

} // namespace picbook::player
