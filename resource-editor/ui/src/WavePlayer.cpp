/*
 * Plays one WAV file at a time through ALSA on a background thread. play() ends the sound still
 * running, reads the new file, checks it with parseWave and hands the samples to a thread running
 * playOn. stop_ asks that thread to quit and stop() joins it; started_ counts the sounds for which
 * the device was opened and set up. A missing device or an unsupported format leads to silence,
 * not to an error message.
 */
#include "corvane/rasq/ui/WavePlayer.h"
#include "corvane/platform/Files.h"

#include <alsa/asoundlib.h>

#include <cstring>

namespace corvane::rasq::ui {

namespace {

// Little-endian on any host; the caller must make sure four bytes are there. The bytes 44 AC 00 00
// give 44100. The unsigned char casts keep bytes from 80 hex up from spreading their sign.
std::uint32_t u32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// ALSA's own messages would land on the terminal for a machine without sound.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void playOn(const WaveData& w, const std::atomic<bool>& stop, std::atomic<int>& started)
{
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    const auto format = w.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // Software resampling is allowed (the 1), and the latency asked for is 100000 microseconds, a
    // tenth of a second.
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(w.channels), static_cast<unsigned>(w.rate), 1,
                           100000) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    ++started;
    const std::size_t frameBytes =
        static_cast<std::size_t>(w.channels) * static_cast<std::size_t>(w.bitsPerSample / 8);
    // parseWave admits only 8 or 16 bits and 1 or 2 channels, so frameBytes is never 0; an
    // incomplete last frame is dropped.
    const std::size_t frames = w.samples.size() / frameBytes;
    std::size_t done = 0;
    while (done < frames && !stop.load()) {
        const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
        const auto n = snd_pcm_writei(pcm, w.samples.data() + done * frameBytes, chunk);
        if (n < 0) {
            // done has not moved, so after a recovery the same chunk is written again.
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
                break;
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    if (stop.load())
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

} // namespace

std::optional<WaveData> parseWave(std::string_view b)
{
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return std::nullopt;
    WaveData w;
    bool haveFormat = false;
    std::size_t at = 12;
    while (b.size() - at >= 8) {
        const auto id = b.substr(at, 4);
        const std::uint32_t size = u32(b, at + 4);
        at += 8;
        if (size > b.size() - at)
            return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || u16(b, at) != 1) // PCM only
                return std::nullopt;
            w.channels = u16(b, at + 2);
            w.rate = static_cast<int>(u32(b, at + 4));
            w.bitsPerSample = u16(b, at + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            w.samples = std::string(b.substr(at, size));
            const bool usable = (w.channels == 1 || w.channels == 2) && w.rate >= 4000 &&
                                w.rate <= 192000 && (w.bitsPerSample == 8 || w.bitsPerSample == 16);
            if (!usable)
                return std::nullopt;
            return w;
        }
        at += size + (size & 1);
    }
    return std::nullopt;
}

WavePlayer::~WavePlayer()
{
    stop();
}

void WavePlayer::stop()
{
    // The flag is cleared only after the join: sooner, the thread could miss it, and left set it
    // would end the next sound at once.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
}

void WavePlayer::play(const std::string& hostPath)
{
    // Assigning to a std::thread that is still joinable ends the program, so the join must come
    // first.
    stop();
    // The help's sounds are short; anything larger is not one of them.
    const auto bytes = platform::readWholeHostFile(hostPath, 64 * 1024 * 1024);
    if (!bytes)
        return;
    auto wave = parseWave(*bytes);
    if (!wave)
        return;
    thread_ = std::thread([this, w = std::move(*wave)] { playOn(w, stop_, started_); });
}

} // namespace corvane::rasq::ui
