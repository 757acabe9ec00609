#include "editor/EditorTheme.h"
#include "editor/EditorView.h"
#include "model/AppState.h"
#include "platform/capture/ScreenCaptureAccess.h"
#include "platform/desktop/RandrScreenList.h"
#include "platform/pulse/PulseAudioOutput.h"
#include "recording/CaptureServices.h"
#include "recording/EditorCommands.h"
#include "recording/EditorContainer.h"
#include "recording/FileDialogPanels.h"
#include "recording/FileRevealer.h"
#include "recording/MainWindow.h"
#include "recording/PermissionService.h"
#include "recording/RecordingFlow.h"
#include "recording/SelectionOverlayWindow.h"
#include "recording/WindowPickerView.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <memory>

using namespace tamrix;

namespace {

// The screen that holds the main window, matched to the desktop's by name, else the primary one.
std::optional<desktop::Screen> mainScreen(desktop::ScreenList& list, QWidget* window) {
    std::vector<desktop::Screen> screens = list.screens();
    if (window && window->screen()) {
        const std::string name = window->screen()->name().toStdString();
        for (const desktop::Screen& screen : screens)
            if (screen.name == name) return screen;
    }
    return list.mainScreen();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamrix");
    QApplication::setDesktopFileName("com.tamrix.app");
    EditorTheme::apply(app);

    auto screenList = std::make_shared<desktop::RandrScreenList>();
    std::optional<desktop::Screen> main = screenList->mainScreen();
    AppState appState(main ? main->id : 0);
    PermissionService permission([] { return capture::canCaptureScreen(); });

    FlowScreens screens{[screenList, &appState] { return mainScreen(*screenList, appState.mainWindow()); },
                        [screenList] { return screenList->screens(); }};
    const CaptureServices services = CaptureServices::system();
    RecordingFlow flow(appState, services, screens);

    FileDialogPanels panels;
    EditorCommands commands(appState, panels, panels, &revealInFileManager);
    // The editor of a recording, its preview playing through the sound server when there is one.
    EditorContainer::Factory makeEditor = [](const EditorInputs& inputs) -> QWidget* {
        return new EditorView(EditorView::Inputs{inputs.videoURL, inputs.metadata, inputs.appState,
                                                 inputs.onExport, inputs.onNewRecording, inputs.onSave,
                                                 inputs.onOpenProject},
                              [] { return pulse::PulseAudioOutput::makeIfAvailable(); });
    };
    auto* editorPage = new EditorContainer(
        appState, makeEditor,
        EditorContainer::Commands{
            [&commands](ExportFormat format, VideoExporter::ExportResolution resolution) {
                commands.exportRecording(format, resolution);
            },
            [&commands] { commands.startNewRecording(); }, [&commands] { commands.saveProject(); },
            [&commands] { commands.loadProject(); }});
    MainWindow window(appState, permission, flow, editorPage,
                      MainWindow::Commands{[&commands] { commands.loadProject(); },
                                           [&commands] { return commands.isExporting(); },
                                           [&commands] { commands.discardExport(); }});
    panels.setParentWidget(&window);

    // The area overlay: one per selection, on the screen the flow asks for.
    QObject::connect(&flow, &RecordingFlow::selectionOverlayRequested, &window,
                     [&flow, &appState](const desktop::Screen& screen) {
                         auto* overlay = new SelectionOverlayWindow(screen);
                         auto done = [&appState, overlay] {
                             if (appState.overlayWindow() == overlay) appState.setOverlayWindow(nullptr);
                             overlay->deleteLater();
                         };
                         overlay->onSelection = [&flow, done](CodableRect rect, std::uint32_t displayID) {
                             done();
                             flow.areaSelected(rect, displayID);
                         };
                         overlay->onCancel = [&flow, done] {
                             done();
                             flow.areaSelectionCancelled();
                         };
                         appState.setOverlayWindow(overlay);
                         overlay->present();
                     });
    QObject::connect(&flow, &RecordingFlow::selectionOverlayCloseRequested, &window, [&appState] {
        if (SelectionOverlayWindow* overlay = appState.overlayWindow()) {
            appState.setOverlayWindow(nullptr);
            overlay->hide();
            overlay->deleteLater();
        }
    });

    // The window picker, a sheet on the main window. It lists what the desktop shows; the chosen
    // window's frame comes from that same listing.
    QPointer<WindowPickerView> picker;
    auto listed = std::make_shared<std::vector<capture::Window>>();
    QObject::connect(&flow, &RecordingFlow::showWindowPickerChanged, &window,
                     [&flow, &window, &picker, listed, services](bool shown) {
                         if (!shown) {
                             if (picker) picker->deleteLater();
                             return;
                         }
                         if (picker) return;
                         picker = new WindowPickerView(&window);
                         picker->onSelect = [&flow, listed](SelectedWindow chosen) {
                             for (const capture::Window& candidate : *listed) {
                                 if (candidate.windowID != chosen.windowID) continue;
                                 flow.selectWindow(candidate);
                                 return;
                             }
                             flow.windowPickerCancelled();
                         };
                         picker->onCancel = [&flow] { flow.windowPickerCancelled(); };
                         picker->load([listed, source = services.shareableContent] {
                             capture::ShareableContent content = source();
                             *listed = content.windows;
                             return content;
                         });
                         picker->open();
                     });

    window.resize(340, 120);
    window.show();
    return app.exec();
}
