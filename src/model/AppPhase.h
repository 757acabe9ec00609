#pragma once

namespace tamrix {

// What the main window shows. Never stored in a file.
struct AppPhase {
    enum class Kind { exporting, idle, selecting, recording, previewing };

    Kind kind = Kind::idle;
    // Fraction 0...1 of an export; meaningful only for Kind::exporting.
    double progress = 0.0;

    static constexpr AppPhase exporting(double progress) { return {Kind::exporting, progress}; }
    static constexpr AppPhase idle() { return {Kind::idle, 0.0}; }
    static constexpr AppPhase selecting() { return {Kind::selecting, 0.0}; }
    static constexpr AppPhase recording() { return {Kind::recording, 0.0}; }
    static constexpr AppPhase previewing() { return {Kind::previewing, 0.0}; }

    bool isExporting() const { return kind == Kind::exporting; }

    // The progress counts only while exporting.
    friend bool operator==(const AppPhase& a, const AppPhase& b) {
        return a.kind == b.kind && (a.kind != Kind::exporting || a.progress == b.progress);
    }
};

} // namespace tamrix
