/*
 * Turns window commands, control-channel commands, keys, mouse moves and timer ticks into changes
 * of QuibState and calls on QuibHost. Control-channel text goes through parsePreviewCommand to
 * carryOut, which hands codes shared with the window to WindowCommand and handles the rest itself.
 * State is changed before the host is told, because the host redraws from it. Loading runs through
 * loadModelAndTextures, and changes of the view range through ChangeSize, which alone decides
 * whether the model or the zoom sets the range.
 */
#include "corvane/preview/Commands.h"

#include "corvane/platform/Checks.h"
#include "corvane/preview/CommandLine.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Textures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace corvane::preview {

using platform::checkedAt;

namespace {

void toggle(int& flag)
{
    flag = flag == 0 ? 1 : 0;
}

// Returns a pointer into s, so carryOut can compare and preset the flag, or null for a code that
// is no on/off switch.
int* switchFlag(QuibState& s, int code)
{
    switch (code) {
    case 106:
        return &s.bSpin;
    case 111:
        return &s.bLine;
    case 117:
        return &s.bSize;
    case 118:
        return &s.bCull;
    case 119:
        return &s.bColor;
    case 129:
        return &s.bBkGndRed;
    case 130:
        return &s.bBkGndGreen;
    case 131:
        return &s.bBkGndBlue;
    default:
        return nullptr;
    }
}

// Whether the window command of a switch can do its work now.
bool switchAllowed(const QuibState& s, int code)
{
    if (code == 106)
        return s.ham_info_loaded != 0;
    if (code == 119)
        return s.PigLoaded != 0;
    return true;
}

// A window command that is no switch must be listed here to be reachable from the control channel;
// otherwise carryOut treats its code as its own or as unknown.
bool passedOn(int code)
{
    switch (code) {
    case 101:
    case 104:
    case 107:
    case 108:
    case 112:
    case 113:
    case 114:
    case 115:
    case 116:
    case 120:
    case 121:
    case 127:
        return true;
    default:
        return false;
    }
}

void resize(QuibState& s, QuibHost& host)
{
    // The window keeps its size; the call is made for nRange, which depends on the model, bSize
    // and bZoom.
    ChangeSize(s, s.lastWidth, s.lastHeight);
    host.projectionChanged();
}

void background(QuibState& s, QuibHost& host, int& flag, float& value)
{
    toggle(flag);
    value = flag ? 1.0f : 0.0f;
    // The clear colour is set when the scene is built, so a repaint alone would not show the new
    // background.
    ++s.sceneGeneration;
    host.sceneChanged();
    host.repaint();
}

void pigSetCommand(QuibState& s, QuibHost& host, int command)
{
    // A command that matches no set leaves first at the end, so the loop below does nothing. The
    // chain does not wrap: with Fire and Groupa absent, 108 loads Ice, but 121 without Water loads
    // nothing.
    std::size_t first = PigSets.size();
    for (std::size_t i = 0; i < PigSets.size(); ++i)
        if (PigSets[i].command == command)
            first = i;
    // An absent set passes the command on to the next set of the chain.
    for (std::size_t i = first; i < PigSets.size(); ++i) {
        if (!s.setPresent[i])
            continue;
        // The palette offset and PigName must change together, before the load, or the textures
        // would be coloured with another set's palette.
        s.palette_offset = static_cast<std::uint32_t>(768 * PigSets[i].paletteNumber);
        // The folder is PigDir as at start, whatever separator it is written with.
        s.PigName = s.PigDir + PigSets[i].file;
        loadModelAndTextures(s, host);
        return;
    }
}

} // namespace

// The range spans the shorter side and the longer one grows in proportion, so the model is not
// distorted: range 350 in an 800 by 400 window gives -700 to 700 across and -350 to 350 upwards.
// Width and height must be above 0, since one of them is the divisor.
OrthoBox orthoFor(float range, int width, int height)
{
    const double r = range;
    const double w = width;
    const double h = height;
    OrthoBox b;
    b.nearPlane = -5.0 * r;
    b.farPlane = 5.0 * r;
    if (height >= width) {
        b.left = -r;
        b.right = r;
        b.bottom = -r * h / w;
        b.top = r * h / w;
    } else {
        b.left = -r * w / h;
        b.right = r * w / h;
        b.bottom = -r;
        b.top = r;
    }
    return b;
}

bool ChangeSize(QuibState& s, int width, int height)
{
    // ModelLoaded must imply that Model is allocated, as it is dereferenced here. While bZoom is
    // set, the range chosen by the user survives resizing.
    if (s.ModelLoaded && !s.bZoom) {
        if (s.bSize) {
            // 64 bits, so that negating the smallest 32-bit coordinate cannot overflow.
            std::int64_t most = 0;
            const model& m = *s.Model;
            const int n = std::clamp(m.Vcount, 0, MaxPoints);
            for (int i = 0; i < n; ++i) {
                const vpnt& p = checkedAt(m.Vpoint, i);
                for (const std::int64_t c :
                     {std::int64_t{p.x}, std::int64_t{p.y}, std::int64_t{p.z}})
                    most = std::max(most, c < 0 ? -c : c);
            }
            // The division drops the fraction first: a largest coordinate of 1000000 gives 244 and
            // a range of 366. Below 4096 it gives 0, which the floor further down raises to 1.
            s.nRange = 1.5f * static_cast<float>(most / 4096);
        } else {
            s.nRange = 350.0f;
        }
    }
    s.nRange = std::max(s.nRange, RangeFloor);
    s.lastWidth = width;
    s.lastHeight = height;
    return width > 0 && height > 0;
}

void normaliseAngles(QuibState& s)
{
    // The cast cuts towards zero and % keeps the sign: 362 becomes 2, -363 becomes -3, and 35.01
    // becomes 35.
    s.xRot = static_cast<float>(static_cast<int>(s.xRot) % 360);
    s.yRot = static_cast<float>(static_cast<int>(s.yRot) % 360);
}

// Only records the choice and loads nothing. The caller must have checked that the set is present.
void selectPigSet(QuibState& s, std::size_t set)
{
    s.palette_offset = static_cast<std::uint32_t>(768 * PigSets[set].paletteNumber);
    s.PigName = s.PigDir + PigSets[set].file;
    s.GotValidPig = 1;
    s.PigLoaded = 1;
}

void loadModelAndTextures(QuibState& s, QuibHost& host)
{
    // The model comes first because the textures to read are the ones it names.
    const ReadOutcome r = ReadPol(s);
    if (r.kind == ReadOutcome::FileMissing) {
        host.dropScene();
        host.repaint();
        return;
    }
    if (r.kind == ReadOutcome::Fatal) {
        host.fatal(r.message, r.exitCode);
        // A host whose fatal does return, as in a test, must not go on with a model that failed to
        // load.
        return;
    }
    const TextureOutcome t = read_pig(s);
    if (t.fatal) {
        host.fatal(t.message, t.exitCode);
        return;
    }
    ++s.sceneGeneration;
    host.sceneChanged();
    // Follows the model read, because the range is derived from the new points.
    resize(s, host);
    host.repaint();
}

void FirstLoad(QuibState& s, QuibHost& host)
{
    // Checked before anything changes, so a missing PIG folder or model file leaves the state as
    // it was.
    if (!s.GotPigDir || !windowsFileOpens(s.CmdLineName))
        return;
    s.PolName = s.CmdLineName;
    s.ModelLoaded = 0;
    s.ham_info_loaded = 0;
    s.xRot = 30.01f;
    s.yRot = 30.01f;
    // With the zoom off, the load fits the range to the new model.
    s.bZoom = 0;
    loadModelAndTextures(s, host);
}

void WindowCommand(QuibState& s, QuibHost& host, int command)
{
    switch (command) {
    case 101:
        host.exitProgram();
        break;
    case 104:
    case 107:
    case 108:
    case 112:
    case 120:
    case 121:
        pigSetCommand(s, host, command);
        break;
    case 106:
        // Without a loaded model the flag stays untouched and the timer is not started.
        // switchAllowed must repeat this condition, and the one of 119.
        if (!s.ham_info_loaded)
            break;
        toggle(s.bSpin);
        host.spinTimer(s.bSpin != 0);
        host.repaint();
        break;
    case 111:
        toggle(s.bLine);
        host.repaint();
        break;
    case 113:
        s.yRot += 5;
        normaliseAngles(s);
        host.repaint();
        break;
    case 114:
        s.yRot -= 5;
        normaliseAngles(s);
        host.repaint();
        break;
    case 115:
        s.xRot -= 5;
        normaliseAngles(s);
        host.repaint();
        break;
    case 116:
        s.xRot += 5;
        normaliseAngles(s);
        host.repaint();
        break;
    case 117:
        toggle(s.bSize);
        // A zoom left on would make ChangeSize keep the old range, and the switch would have no
        // visible effect.
        s.bZoom = 0;
        resize(s, host);
        host.repaint();
        break;
    case 118:
        toggle(s.bCull);
        host.repaint();
        break;
    case 119:
        if (!s.PigLoaded)
            break;
        toggle(s.bColor);
        // Unlike bLine and bCull, which need only a repaint, bColor takes effect when the model is
        // compiled again.
        ++s.sceneGeneration;
        host.sceneChanged();
        host.repaint();
        break;
    case 127:
        if (s.ham_info_loaded)
            loadModelAndTextures(s, host);
        break;
    case 129:
        background(s, host, s.bBkGndRed, s.BkGndColorRed);
        break;
    case 130:
        background(s, host, s.bBkGndGreen, s.BkGndColorGreen);
        break;
    case 131:
        background(s, host, s.bBkGndBlue, s.BkGndColorBlue);
        break;
    default:
        break; // 102 Load Pol and the other numbers do nothing
    }
}

PreviewCommand parsePreviewCommand(std::string_view text)
{
    text = text.substr(0, std::min<std::size_t>(text.size(), 79));
    if (const auto zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    // Missing values stay 0, so the bare text "117" has Option1 0 and toggles the size switch.
    long long v[5] = {};
    scanIntegers(text, v, 5);
    const auto to32 = [](long long x) {
        return static_cast<std::int32_t>(std::clamp<long long>(
            x, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    return {to32(v[0]), to32(v[1]), to32(v[2]), to32(v[3]), to32(v[4])};
}

void carryOut(QuibState& s, QuibHost& host, const PreviewCommand& c, std::string_view text)
{
    if (int* flag = switchFlag(s, c.Command)) {
        // Option1 0 toggles; any other value asks for the state in Option2, and nothing happens if
        // the flag already has it.
        if (c.Option1 == 0) {
            WindowCommand(s, host, c.Command);
        } else if (c.Option2 != *flag && switchAllowed(s, c.Command)) {
            *flag = c.Option2 != 0 ? 0 : 1;
            // The flag now holds the opposite of the wanted state, so the toggle inside
            // WindowCommand lands on it: to turn bCull from 1 to 0 it is set to 1, then toggled to
            // 0. If WindowCommand refused, the flag would stay wrong, hence the switchAllowed
            // test.
            WindowCommand(s, host, c.Command);
        }
        return;
    }
    if (passedOn(c.Command)) {
        WindowCommand(s, host, c.Command);
        return;
    }
    switch (c.Command) {
    case 500:
        host.setTopmost(c.Option2 != 0);
        return;
    case 501:
        host.placeWindow(c.Option1, c.Option2, c.Option3, c.Option4);
        return;
    case 502:
        if (c.Option2 != 0) {
            // Set before resize, which would otherwise replace the new range. One step in and one
            // out cancel: 350 becomes 280, then 350 again, unless the lower limit of 30 took hold.
            s.bZoom = 1;
            if (c.Option3 != 0)
                s.nRange = std::max(static_cast<float>(s.nRange * 0.8), 30.0f);
            else
                s.nRange = static_cast<float>(s.nRange * 1.25);
        } else {
            // The resize below then returns to the model's range, or to 350 with bSize off.
            s.bZoom = 0;
        }
        resize(s, host);
        host.repaint();
        return;
    case 600:
        if (c.Option2 != 0) {
            // Going through 32 unsigned bits keeps a negative number from being sign-extended: -2
            // becomes 4294967294.
            s.hQuibClnt = static_cast<std::uint32_t>(c.Option3);
            s.bQuibClnt = true;
        } else {
            s.hQuibClnt = 0;
            s.bQuibClnt = false;
        }
        return;
    default:
        host.messageBox({"", "INFO", std::string(text)});
        return;
    }
}

bool DdeExecute(QuibState& s, QuibHost& host, std::string_view text)
{
    // Cut here as well as in the parser, because carryOut shows this text in the message box for
    // an unknown code.
    text = text.substr(0, std::min<std::size_t>(text.size(), 79));
    if (const auto zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    carryOut(s, host, parsePreviewCommand(text), text);
    return true;
}

void KeyDown(QuibState& s, QuibHost& host, Key key)
{
    switch (key) {
    case Key::Up:
        s.xRot -= 5;
        break;
    case Key::Down:
        s.xRot += 5;
        break;
    case Key::Left:
        s.yRot -= 5;
        break;
    case Key::Right:
        s.yRot += 5;
        break;
    case Key::Other:
        break;
    }
    normaliseAngles(s);
    host.repaint();
}

void MouseMove(QuibState& s, QuibHost& host, int rawX, int rawY, bool ctrl, bool shift)
{
    // Keeps the low 16 bits as a signed number, so a raw 65535 counts as -1, a position left of
    // the window.
    const int x = static_cast<std::int16_t>(rawX);
    const int y = static_cast<std::int16_t>(rawY);
    const int dx = x - s.last_x;
    const int dy = y - s.last_y;
    // A last position of 0, 0 stands for none yet: the first move is only recorded, so the view
    // does not jump.
    if (s.last_x != 0 || s.last_y != 0) {
        if (ctrl) {
            s.yRot += static_cast<float>(dx);
            s.xRot += static_cast<float>(dy);
            normaliseAngles(s);
            host.repaint();
        }
        if (shift) {
            // Without the zoom flag, resize would overwrite the range that the drag has just
            // changed.
            s.bZoom = 1;
            s.nRange += static_cast<float>(dy);
            if (s.nRange < 30)
                s.nRange = 30.0f;
            resize(s, host);
            host.repaint();
        }
    }
    // Recorded on moves without a key too, so a drag starts from where the pointer is when Ctrl or
    // Shift goes down.
    s.last_x = x;
    s.last_y = y;
}

void TimerTick(QuibState& s, QuibHost& host)
{
    // Does not look at bSpin: the spin stops only when the host ends the timer. A full turn takes
    // 72 ticks.
    s.yRot += 5;
    normaliseAngles(s);
    host.repaint();
}

} // namespace corvane::preview
