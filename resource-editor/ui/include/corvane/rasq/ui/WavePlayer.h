#pragma once
// Plays short PCM wave files on the default ALSA device without holding up the window. Where
// there is no sound device, or the file is no wave we can play, nothing sounds and nothing is
// reported.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace corvane::rasq::ui {

struct WaveData
{
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0; // 8 or 16
    std::string samples;   // interleaved, as stored
};

// The PCM content of a RIFF wave file; nullopt for anything else or a truncated file.
std::optional<WaveData> parseWave(std::string_view bytes);

class WavePlayer
{
public:
    WavePlayer() = default;
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Stops what plays, then starts the file (a host path); returns at once.
    void play(const std::string& hostPath);
    void stop();
    // How many sounds were handed to the device (tests; a machine without one counts none).
    int started() const { return started_.load(); }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> started_{0};
};

} // namespace corvane::rasq::ui
