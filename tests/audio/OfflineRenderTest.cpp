// The offline render against the engine driven one millisecond per buffer,
// each note posted just before its own buffer: sample for sample the same,
// also where notes come denser than the engine keeps waiting in one block.
#include "audio/OfflineRender.h"
#include "audio/SoundBank.h"

#include <gtest/gtest.h>

using namespace sev;

namespace {

std::vector<std::int16_t> renderAll(OfflineRender &render)
{
    std::vector<std::int16_t> all, block(std::size_t(OfflineRender::BlockFrames * 2));
    for (int n; (n = render.next(block.data())) > 0;)
        all.insert(all.end(), block.begin(), block.begin() + n * 2);
    return all;
}

std::vector<std::int16_t> renderByMs(const std::vector<TuneNote> &tune, std::int64_t frames)
{
    MixEngine engine(SoundBank::instance(), Duration::zero());
    engine.setOrigin(TimePoint{});
    std::vector<std::int16_t> all(std::size_t(((frames + 47) / 48) * 48 * 2));
    std::size_t next = 0;
    for (std::int64_t ms = 0; ms * 48 < frames; ++ms) {
        const TimePoint now = TimePoint{} + std::chrono::milliseconds(ms);
        for (; next < tune.size() && tune[next].ms == ms; ++next)
            engine.post(tune[next].code, now);
        engine.render(all.data() + ms * 48 * 2, 48);
        engine.takeOnsets();
    }
    all.resize(std::size_t(frames * 2));
    return all;
}

} // namespace

TEST(OfflineRender, SameSamplesAsTheEngineOneMillisecondAtATime)
{
    std::vector<TuneNote> tune;
    std::int64_t ms = 3;
    for (int i = 0; i < 150; ++i)     // a run of 1 ms apart: 100 in one block
        tune.push_back({ms++, i % NoteCount});
    for (int i = 0; i < 90; ++i)      // more on one frame than the engine keeps waiting
        tune.push_back({ms, (i * 5) % NoteCount});
    ms += 97;
    for (int i = 0; i < 20; ++i, ms += 130 + 7 * i) // ordinary gaps across block edges
        tune.push_back({ms, (i * 3) % NoteCount});
    tune.push_back({ms, 13});         // the longest sound last: it rings out

    OfflineRender render(SoundBank::instance(), tune);
    const std::int64_t expected = ms * 48 + std::int64_t(SoundBank::instance().frames(13).size() / 2);
    EXPECT_EQ(render.totalFrames(), expected);
    const std::vector<std::int16_t> got = renderAll(render);
    ASSERT_EQ(std::int64_t(got.size()), expected * 2);
    const std::vector<std::int16_t> want = renderByMs(tune, expected);
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "frame " << i / 2;
}

TEST(OfflineRender, NothingToPlay)
{
    OfflineRender render(SoundBank::instance(), {});
    EXPECT_EQ(render.totalFrames(), 0);
    std::vector<std::int16_t> block(std::size_t(OfflineRender::BlockFrames * 2));
    EXPECT_EQ(render.next(block.data()), 0);
}
