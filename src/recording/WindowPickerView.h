#pragma once

#include "model/SelectedWindow.h"
#include "platform/capture/ShareableContent.h"
#include "platform/capture/WindowIcon.h"
#include "recording/WindowPickerRow.h"

#include <QDialog>
#include <QIcon>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

template <typename T> class QFutureWatcher;

namespace tamrix {

// The dialog, 400 × 450, in which the user picks the window to record. It only reports: the host
// closes it on a choice or a cancel.
class WindowPickerView : public QDialog {
    Q_OBJECT

  public:
    enum class Body { loading, failed, empty, listed };

    // Throws when the desktop cannot be read; its message is shown as it is.
    using ContentSource = std::function<capture::ShareableContent()>;
    // A program's icon name, or none; called on the worker.
    using IconNameLookup =
        std::function<std::optional<std::string>(const std::string& applicationIdentifier)>;
    // A window's own icon, or none; called on the worker.
    using WindowIconReader = std::function<std::optional<capture::WindowIcon>(uint32_t windowID)>;

    explicit WindowPickerView(QWidget* parent = nullptr);
    ~WindowPickerView() override;

    // The clicked row's window.
    std::function<void(SelectedWindow)> onSelect;
    // Cancel, Escape or the window's close button.
    std::function<void()> onCancel;

    // Reads the content on a worker thread, then lists it. A result that arrives after the dialog is
    // gone is dropped.
    void load(ContentSource source, IconNameLookup iconNames, WindowIconReader windowIcons = {});
    // With the icons the windows set themselves, else those of their programs' .desktop files.
    void load(ContentSource source);

    // Lists the pickable ones among these windows. A row shows its window's own icon, else its
    // program's, else a plain window.
    void showWindows(const std::vector<capture::Window>& windows,
                     const std::map<std::string, QIcon>& appIcons = {},
                     const std::map<uint32_t, QIcon>& windowIcons = {});
    void showLoadError(const std::string& message);

    Body body() const { return body_; }
    const std::vector<WindowPickerRow>& rows() const { return rows_; }
    QListWidget* list() const { return list_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* errorLabel() const { return errorText_; }

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Loaded;

    void setBody(Body body);
    void choose(int row);

    QStackedWidget* stack_;
    QListWidget* list_;
    QLabel* errorText_;
    QPushButton* cancelButton_;
    QFutureWatcher<Loaded>* watcher_ = nullptr;
    std::vector<WindowPickerRow> rows_;
    Body body_ = Body::loading;
    // One answer per showing: a double click must not start two recordings.
    bool answered_ = false;
};

} // namespace tamrix
