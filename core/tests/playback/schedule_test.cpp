/*
 * Plays scripted songs through a Schedule without sound or a clock, and checks what it tells the
 * window and what it commands the engine. A test writes its playback as a string of steps, and
 * Player::play turns them into calls on the Schedule or on ScriptedEngine. The Schedule's commands
 * land in the engine's log and queue, while the engine's steps report starts, ends and readings
 * back to the Schedule, which answers with notices that are collected in `told`. Some notices are
 * only posted, so they show there once runLoop has delivered them.
 */
#include "core/playback/schedule.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace sorvel::playback {
namespace {

// An engine that plays its queue when the test says: "start" begins the next
// entry, "done" ends the playing one (a song whose name begins with "bad"
// fails instead) and begins the next, and so on. It logs the commands.
class ScriptedEngine : public Engine {
 public:
  struct Queued {
    EntryId id;
    Item item;
  };
  std::vector<Queued> queue;
  // Stays at -1 while entries wait that have not been started, so it does not tell whether the
  // queue is empty. Played entries remain in the queue and new ones go to its end, which keeps the
  // index valid until the queue is cleared.
  int playing = -1;  // index into queue
  std::vector<std::string> commands;
  std::vector<std::string> told;
  std::vector<Notice> posted;
  // Holds the delay of the armed timer and is empty once it is stopped. No clock runs it down: a
  // test reads the delay or fires the timer with a step.
  std::optional<int> heardTimer;
  Schedule* schedule = nullptr;

  // The command is logged before anything is decided, so a refused load shows in the log too. A
  // path that begins with "refused" gives 0 and leaves the queue as it was; real ids count up from
  // 1 and so cannot be mistaken for a refusal.
  EntryId load(const Item& item, bool append) override {
    const std::string what =
        item.kind == Item::Kind::Silence ? "~" + std::to_string(item.milliseconds) : item.path;
    commands.push_back((append ? "append " : "replace ") + what);
    if (item.path.rfind("refused", 0) == 0) return 0;
    if (!append) {
      // The old entries report their end while they are still in the queue. This calls back into
      // the Schedule in the middle of its own call to load.
      endAll();
      queue.clear();
      playing = -1;
    }
    queue.push_back({m_next, item});
    return m_next++;
  }
  void stop() override {
    commands.push_back("stop");
    endAll();
    queue.clear();
    playing = -1;
  }
  void setPause(bool paused) override { commands.push_back(paused ? "pause" : "unpause"); }
  void seekTo(double seconds) override {
    std::ostringstream out;
    out << "seek " << seconds;
    commands.push_back(out.str());
  }
  void startHeardTimer(int milliseconds) override { heardTimer = milliseconds; }
  void stopHeardTimer() override { heardTimer.reset(); }
  void post(const Notice& notice) override { posted.push_back(notice); }
  void notify(const Notice& notice) override {
    // An end is logged under the name the Schedule holds at this moment, so an end that is told
    // while another song is current shows up as the wrong name. A failure carries its own path
    // instead.
    switch (notice.kind) {
      case Notice::Kind::EndOfStream:
        told.push_back("end " + schedule->fileName());
        break;
      case Notice::Kind::CannotPlay:
        told.push_back("cannot " + notice.path);
        break;
      case Notice::Kind::NoSoundOutput:
        told.push_back("no output");
        break;
      case Notice::Kind::StatusChanged:
        break;
    }
  }

  // The next entry begins, or the engine goes idle at the end of its queue.
  void startNext() {
    // From -1 this is the first entry. With a song and its silence queued the index goes 0, 1, and
    // at 2 the queue is dropped and the engine reports that it is idle. On an empty queue an extra
    // "start" step only reports idle once more.
    ++playing;
    if (playing >= static_cast<int>(queue.size())) {
      playing = -1;
      queue.clear();
      schedule->idleChanged(true);
      return;
    }
    schedule->idleChanged(false);
    schedule->fileStarted(queue[playing].id);
    schedule->playbackRestarted();
  }
  void endPlaying(EndReason reason) {
    // With nothing playing there is no end to report, so a "done" step then only begins the next
    // entry.
    if (playing < 0) return;
    const Item& item = queue[playing].item;
    // Only a normal end turns into an error here; a lost sound output is reported as such for a
    // "bad" song too.
    if (reason == EndReason::Eof && item.path.rfind("bad", 0) == 0) reason = EndReason::Error;
    schedule->fileEnded(queue[playing].id, reason);
  }
  // The loop runs: what was posted arrives.
  void runLoop() {
    // The notices are taken out first because delivering one may post another, which would change
    // the vector during the loop. Such a notice waits for the next run. The clear is needed
    // because a moved-from vector has no guaranteed content.
    const auto pending = std::move(posted);
    posted.clear();
    for (const auto& n : pending) schedule->deliver(n);
  }

 private:
  // Reports the playing entry and those behind it as stopped, or the whole queue if none has
  // begun; entries before the playing one have had their end already. Callers clear the queue
  // afterwards. The pointer is null until Player's constructor has set it.
  void endAll() {
    if (!schedule) return;
    for (int i = playing < 0 ? 0 : playing; i < static_cast<int>(queue.size()); ++i) {
      schedule->fileEnded(queue[i].id, EndReason::Stopped);
    }
  }
  EntryId m_next = 1;
};

// The engine is declared first because the Schedule is constructed with it and must be destroyed
// before it. Each side refers to the other, so a copied Player would have an engine that still
// reports to the Schedule of the original.
struct Player {
  ScriptedEngine engine;
  Schedule schedule;
  explicit Player(Schedule::Options options = {}) : schedule(engine, options) {
    engine.schedule = &schedule;
  }

  // Steps, separated by ";":
  //   set X | set X lead MS | prepare X | stop  the window's calls; "gap MS" after
  //                                            set or prepare: the silence after X
  //   pause | resume | applied                  the user's pause button; settings applied
  //   start | done | fail | noout              the engine begins the next entry; the playing
  //                                            entry ends (and the next begins)
  //   pos S | dur S | paused | unpaused        the engine's readings
  //   timer | loop                             the heard timer fires; the event loop runs
  void play(const std::string& steps) {
    std::istringstream in(steps);
    for (std::string step; std::getline(in, step, ';');) {
      std::istringstream words(step);
      std::string verb, arg;
      words >> verb >> arg;
      int leadMs = 0;
      // Empty means that the step named no gap and the Schedule uses its own, which differs from
      // "gap 0", a song joined to the next.
      std::optional<int> gap;
      std::string key;
      // Reads pairs of a word and a number until one is incomplete, so "set a lead 1500 gap 0"
      // gives both values in either order.
      for (int value = 0; words >> key >> value;) {
        if (key == "lead") leadMs = value;
        if (key == "gap") gap = value;
      }
      if (verb == "set") {
        schedule.setFileName(arg, leadMs, gap);
      } else if (verb == "prepare") {
        schedule.prepare(arg, gap);
      } else if (verb == "stop") {
        // An empty name is how the window stops playback.
        schedule.setFileName({});
      } else if (verb == "pause") {
        schedule.setPaused(true);
      } else if (verb == "resume") {
        schedule.setPaused(false);
      } else if (verb == "applied") {
        schedule.applySettings();
      } else if (verb == "start") {
        engine.startNext();
      } else if (verb == "done" || verb == "fail" || verb == "noout") {
        // The end is reported before the next entry begins, as one step. After "set a; start" a
        // "done" therefore ends song a and begins the silence behind it.
        engine.endPlaying(verb == "done"   ? EndReason::Eof
                          : verb == "fail" ? EndReason::Error
                                           : EndReason::NoOutput);
        engine.startNext();
      } else if (verb == "pos") {
        schedule.timePosChanged(std::stod(arg));
      } else if (verb == "dur") {
        schedule.durationChanged(std::stod(arg));
      } else if (verb == "paused" || verb == "unpaused") {
        schedule.pauseChanged(verb == "paused");
      } else if (verb == "timer") {
        // Does nothing when the Schedule has not armed the timer or has stopped it, so a script
        // may try it at a point where it should not be running.
        if (engine.heardTimer) schedule.heardTimerFired();
      } else if (verb == "loop") {
        engine.runLoop();
      } else if (!verb.empty()) {
        ADD_FAILURE() << "unknown step " << step;
      }
    }
  }
  std::string told() const { return Join(engine.told); }
  std::string commands() const { return Join(engine.commands); }
  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : " | ") + s;
    return out;
  }
};

// Song a heard to its end: decoded, its silence begun, its last samples out.
const std::string kAHeard = "set a; start; done; pos -0.3; pos 0.3;";

struct Case {
  const char* name;
  std::string steps;
  std::string told;
};

// Test failures then show the case's name; without this overload the framework would print the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ScheduleEvents : public testing::TestWithParam<Case> {};

// The loop runs once more after the script because a refused song is reported by a posted notice.
// "set refused; set a" ends with nothing told: the notice is delivered, but by then it is out of
// date.
TEST_P(ScheduleEvents, TellsTheWindowOnceEach) {
  Player run;
  run.play(GetParam().steps);
  run.engine.runLoop();
  EXPECT_EQ(run.told(), GetParam().told);
}

// A negative position in the entry after a song means that the song's tail is still to be heard,
// and a positive one has to pass a margin before the song counts as heard. In
// "short_song_heard_before_the_tick" the first "done" ends a's silence and begins b, the second
// ends b, and "pos 0.3" shows it heard. Its end is still held back until "set b" makes it current,
// since it would otherwise be told under a's name.
INSTANTIATE_TEST_SUITE_P(
    Runs, ScheduleEvents,
    testing::Values(
        Case{"song_heard_when_its_silence_plays", kAHeard, "end a"},
        Case{"not_before_its_last_samples_are_out", "set a; start; done; pos -0.3", ""},
        Case{"heard_timer_ends_it_on_time", "set a; start; done; pos -0.3; timer", "end a"},
        Case{"not_within_the_margin", "set a; start; done; pos 0.1", ""},
        Case{"a_zero_reading_says_nothing", "set a; start; done; pos 0", ""},
        Case{"silence_over_without_a_reading", "set a; start; done; done", "end a"},
        Case{"zero_length_song", "set z; start; done; done", "end z"},
        Case{"told_once_however_often_heard", kAHeard + "pos 0.3; timer; done; start", "end a"},
        Case{"prepared_song_then_its_end", kAHeard + "prepare b; done; set b; done; pos 0.3",
             "end a | end b"},
        // The hang: a song heard whole before the window's tick makes it current.
        Case{"short_song_heard_before_the_tick", kAHeard + "prepare b; done; done; pos 0.3; set b",
             "end a | end b"},
        Case{"after_an_unplayable_song_a_short_one_still_ends",
             kAHeard + "prepare bad; done; fail; set bad; loop; prepare c; done; done; pos 0.3; "
                       "set c",
             "end a | cannot bad | end c"},
        Case{"prepared_song_fails_during_the_gap", kAHeard + "prepare bad; done; fail; set bad",
             "end a | cannot bad"},
        Case{"prepared_song_fails_after_the_tick", kAHeard + "prepare bad; set bad; done; fail",
             "end a | cannot bad"},
        Case{"current_song_fails_at_once", "set bad; start; fail", "cannot bad"},
        Case{"song_refused_by_the_engine", "set refused", "cannot refused"},
        Case{"prepared_song_refused", kAHeard + "prepare refused; set refused",
             "end a | cannot refused"},
        Case{"no_sound_output", "set a; start; noout", "no output"},
        Case{"prepared_song_finds_no_output", kAHeard + "prepare b; done; noout; set b",
             "end a | no output"},
        Case{"skip_in_a_song_tells_nothing", "set a; start; stop; prepare b; start; done", ""},
        Case{"skip_in_a_gap_tells_nothing_of_the_skipped",
             kAHeard + "prepare b; stop; prepare c; start; done; set c; done; pos 0.3",
             "end a | end c"},
        Case{"stale_failure_dropped_after_a_new_song", "set refused; set a", ""},
        Case{"pause_at_a_songs_very_end_holds_its_end",
             "set a; start; done; pos -0.3; paused; timer; pos -0.3; timer", ""},
        Case{"resumed_the_end_comes",
             "set a; start; done; pos -0.3; paused; timer; unpaused; pos 0.3", "end a"},
        Case{"last_song_then_stop", kAHeard + "stop; done; start", "end a"},
        // Joined: b follows a's last sample; a is heard when b's position
        // passes a's tail, or when b has been decoded whole.
        Case{"joined_song_heard_when_the_next_passes_its_tail",
             "set a gap 0; start; prepare b; done; pos -0.3; pos 0.3", "end a"},
        Case{"joined_not_before_its_tail_is_out", "set a gap 0; start; prepare b; done; pos -0.3",
             ""},
        Case{"joined_then_the_next_to_its_gap",
             "set a gap 0; start; prepare b; done; pos 0.3; set b; done; pos 0.3", "end a | end b"},
        Case{"joined_next_shorter_than_the_tail",
             "set a gap 0; start; prepare b; done; done; set b; pos 0.3", "end a | end b"},
        Case{"joined_last_song_heard_when_drained", "set a gap 0; start; done", "end a"},
        Case{"joined_next_fails", "set a gap 0; start; prepare bad; done; fail; pos 0.3; set bad",
             "end a | cannot bad"},
        Case{"stop_then_same_song_again_is_fresh",
             kAHeard + "prepare b; stop; set b; start; done; pos 0.3", "end a | end b"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The first "unpause" to "append ~5000" come from "set a" and the next two from "prepare b". "set
// b" adds only the last "unpause", because b is in the queue already and loading it again would
// cut it off.
TEST(Schedule, QueuesSilenceAfterEverySongAndThePreparedSongBehindIt) {
  Player run;
  run.play(kAHeard + "prepare b; done; set b");
  EXPECT_EQ(run.commands(),
            "unpause | replace a | append ~5000 | append b | append ~5000 | unpause");
}

TEST(Schedule, PreparedDuringASongQueuesBehindItsSilence) {
  Player run;
  run.play("set a; start; prepare b; done; pos 0.3; done; set b; done; pos 0.3");
  EXPECT_EQ(run.told(), "end a | end b");
  EXPECT_EQ(run.commands(),
            "unpause | replace a | append ~5000 | append b | append ~5000 | unpause");
  Player paused(Schedule::Options{.gapMilliseconds = 5000, .gapBySilence = false});
  paused.play("set a; start; prepare b");
  EXPECT_EQ(paused.commands(), "unpause | replace a") << "a paused song would replace it";
}

// A gap of 0 after a leaves no silence between a and b, while b brings its own 2000 ms. The second
// script continues the same playback, so its log is the first one with "unpause" for b and "append
// c" added.
TEST(Schedule, JoinedSongQueuesNoSilenceAndTheNextDirectlyBehindIt) {
  Player run;
  run.play("set a gap 0; start; prepare b gap 2000");
  EXPECT_EQ(run.commands(), "unpause | replace a | append b | append ~2000");
  run.play("done; pos 0.3; set b; prepare c gap 0");
  EXPECT_EQ(run.told(), "end a");
  EXPECT_EQ(run.commands(), "unpause | replace a | append b | append ~2000 | unpause | append c")
      << "c behind b's silence; the gap after c is no silence";
}

// "dur 4" and "pos -0.5" are readings of b, but a is still being heard. Its position is therefore
// its own length less what remains, 3 - 0.5 = 2.5, and b's length shows only after "set b".
TEST(Schedule, JoinedSongFollowsItsTailInPosition) {
  Player run;
  run.play("set a gap 0; start; dur 3; prepare b; done; dur 4; pos -0.5");
  EXPECT_EQ(run.schedule.position(), 2.5);
  EXPECT_EQ(run.schedule.duration(), 3);
  EXPECT_EQ(run.schedule.phase(), Schedule::Phase::Song);
  run.play("pos 0.3; set b; pos 0.4");
  EXPECT_EQ(run.schedule.duration(), 4);
  EXPECT_EQ(run.schedule.position(), 0.4);
}

TEST(Schedule, JoinAfterTheSongWasDecodedStartsTheNextAtOnce) {
  // Too late for a seamless join (the song was decoded and its engine went
  // idle): the next song starts afresh, behind no silence.
  Player run;
  // The "done" already empties the queue, since a has no silence behind it; the "start" after it
  // reports idle a second time and must not bring a second end.
  run.play("set a gap 0; start; done; start; prepare b");
  EXPECT_EQ(run.told(), "end a");
  EXPECT_EQ(run.commands(), "unpause | replace a | unpause | replace b | append ~5000");
}

// After a stop there is no running gap to queue behind, so the stream is replaced by a silence of
// 5000 ms and b follows it.
TEST(Schedule, PreparedSongWithNothingPlayingGetsASilenceOfItsOwn) {
  Player run;
  run.play("set a; start; stop; prepare b");
  EXPECT_EQ(run.commands(),
            "unpause | replace a | append ~5000 | stop | unpause | replace ~5000 | "
            "append b | append ~5000");
}

TEST(Schedule, UnplayableSongKeepsItsGapInTheStream) {
  // The window starts a gap for an unplayable song too; the song after it is
  // queued behind that song's silence, not loaded afresh.
  Player run;
  // "fail" ends the bad song and begins its silence, which is why c can be appended. The "loop"
  // step is needed because told() is read here without a run of the loop by the test itself.
  run.play(kAHeard + "prepare bad; done; fail; set bad; loop; prepare c");
  EXPECT_EQ(run.told(), "end a | cannot bad");
  EXPECT_EQ(run.commands(),
            "unpause | replace a | append ~5000 | append bad | append ~5000 | "
            "append c | append ~5000");
}

// "start" begins the leader and "done" ends it and begins a, so the reading of 0.3 belongs to a
// and must not count as an end.
TEST(Schedule, LeaderBeforeASong) {
  Player run;
  run.play("set a lead 1500");
  EXPECT_EQ(run.commands(), "unpause | replace ~1500 | append a | append ~5000");
  run.play("start; done; pos 0.3");
  EXPECT_EQ(run.told(), "") << "the leader is no song's end";
}

TEST(Schedule, SilenceBeforeASongThatStartsTheStream) {
  Player run(Schedule::Options{.startSilenceMilliseconds = 300});
  run.play("set a; start; done");
  EXPECT_EQ(run.commands(), "unpause | replace ~300 | append a | append ~5000");
  EXPECT_EQ(run.told(), "") << "the silence is no song's end";
  run.play("done; pos 0.3; prepare b; set b");
  EXPECT_EQ(run.told(), "end a");
  EXPECT_EQ(run.commands(),
            "unpause | replace ~300 | append a | append ~5000 | append b | append ~5000 | "
            "unpause")
      << "behind the gap the stream is already running";
  run.engine.commands.clear();
  // The stop ends the stream, so a silence at the start is due again. It is one entry of 1500 ms,
  // not 300 ms and 1500 ms one after the other.
  run.play("stop; set c lead 1500");
  EXPECT_EQ(run.commands(), "stop | unpause | replace ~1500 | append c | append ~5000")
      << "a longer leader is the silence";
}

// The margin comes to 200 ms. At -0.3 s there are 300 ms of tail left, 500 ms in all; at 0.05 s
// the tail is over and 50 ms of the margin have passed, which leaves 150.
TEST(Schedule, HeardTimerWaitsOutTheTailAndTheMargin) {
  Player run;
  run.play("set a; start; done; pos -0.3");
  EXPECT_EQ(run.engine.heardTimer, 500);
  run.play("pos 0.05");
  EXPECT_EQ(run.engine.heardTimer, 150);
  EXPECT_EQ(run.told(), "");
}

TEST(Schedule, GapLengthIsTheOptionsOwn) {
  Player run(Schedule::Options{.gapMilliseconds = 7});
  run.play("set a");
  EXPECT_EQ(run.commands(), "unpause | replace a | append ~7");
  EXPECT_EQ(run.schedule.gapMilliseconds(), 7);
}

struct GapCase {
  const char* name;
  Transitions transitions;
  int songCount;
  // Has songCount + 2 values, because the test also asks for the index before the first song and
  // the one after the last.
  std::vector<int> gaps;  // GapAfter for songs -1 .. songCount
};

void PrintTo(const GapCase& c, std::ostream* out) {
  *out << c.name;
}

class GapAfterSong : public testing::TestWithParam<GapCase> {};

TEST_P(GapAfterSong, IsTheListsGapExceptAcrossAJoin) {
  const GapCase& c = GetParam();
  std::vector<int> gaps;
  for (int song = -1; song <= c.songCount; ++song) {
    gaps.push_back(GapAfter(c.transitions, song, c.songCount));
  }
  EXPECT_EQ(gaps, c.gaps);
}

// In "joins" with four songs, songs 0 and 2 are joined and give 0, while the others and both
// outside indexes give 2000. Gaps are held between 500 and 30000, so -5 becomes 500, but a join's
// 0 is not raised to the lower bound.
INSTANTIATE_TEST_SUITE_P(
    Lists, GapAfterSong,
    testing::Values(
        GapCase{"no_joins", {3000, {}}, 3, {3000, 3000, 3000, 3000, 3000}},
        GapCase{"joins", {2000, {true, false, true}}, 4, {2000, 0, 2000, 0, 2000, 2000}},
        GapCase{"a_run_of_joins", {2000, {true, true}}, 3, {2000, 0, 0, 2000, 2000}},
        GapCase{"last_song_is_never_joined", {2000, {false, true}}, 2, {2000, 2000, 2000, 2000}},
        GapCase{"flags_of_removed_songs_beyond_the_list",
                {2000, {false, false, true, true, true}},
                3,
                {2000, 2000, 2000, 2000, 2000}},
        GapCase{"fewer_flags_than_songs", {2000, {true}}, 3, {2000, 0, 2000, 2000, 2000}},
        GapCase{"gap_held_to_its_bounds", {999999, {}}, 2, {30000, 30000, 30000, 30000}},
        GapCase{"gap_below_its_bounds", {-5, {true}}, 2, {500, 0, 500, 500}}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// No silence is queued, so a's end is known when the engine reports idle. "prepare b" then pauses
// before it loads b, which keeps b silent for the length of the gap, and "set b" lifts the pause.
TEST(Schedule, GapByPausing) {
  Player run(Schedule::Options{.gapMilliseconds = 5000, .gapBySilence = false});
  run.play("set a; start; done");
  EXPECT_EQ(run.told(), "end a") << "heard when the engine has drained";
  run.play("prepare b; set b; start; done");
  EXPECT_EQ(run.commands(), "unpause | replace a | pause | replace b | unpause");
  EXPECT_EQ(run.told(), "end a | end b");
}

TEST(Schedule, FallsBackToPausingWhenNoSilenceCanBeMade) {
  Player run;
  // The end of a must still be told although the entry that was to follow it failed. After that
  // the Schedule keeps to pausing, as the commands for b show.
  run.play("set a; start; done; fail");  // a's silence fails
  EXPECT_EQ(run.told(), "end a");
  EXPECT_FALSE(run.schedule.gapsBySilence());
  run.engine.commands.clear();
  run.play("prepare b");
  EXPECT_EQ(run.commands(), "pause | replace b");
}

TEST(Schedule, UserPauseAtTheEndIsLiftedByTheNextSong) {
  Player run;
  // "pause" is the user's call, while "paused" and "unpaused" are what the engine reports; the
  // script needs both because the scripted engine does not answer a pause by itself.
  run.play("set a; start; done; pos -0.3; pause; paused; unpaused; pos 0.3; prepare b");
  EXPECT_EQ(run.told(), "end a");
  run.engine.commands.clear();
  run.play("paused; set b");
  EXPECT_EQ(run.commands(), "unpause");
}

TEST(Schedule, PositionFollowsTheCurrentSongIntoItsTail) {
  Player run;
  run.play("set a; start; dur 3; pos 1.25");
  EXPECT_EQ(run.schedule.position(), 1.25);
  EXPECT_EQ(run.schedule.duration(), 3);
  EXPECT_EQ(run.schedule.phase(), Schedule::Phase::Song);
  // "dur 5" is the length of the silence that has begun and must not replace the 3 seconds of a,
  // from which the position 3 - 0.5 is reckoned.
  run.play("done; dur 5; pos -0.5");
  EXPECT_EQ(run.schedule.position(), 2.5) << "half a second still to be heard";
  EXPECT_EQ(run.schedule.duration(), 3);
  run.play("pos 0.3");
  EXPECT_EQ(run.schedule.position(), 0);
  EXPECT_EQ(run.schedule.duration(), 0);
  EXPECT_EQ(run.schedule.phase(), Schedule::Phase::Gap);
  run.play("prepare b; done; dur 4; pos 0.3");
  EXPECT_EQ(run.schedule.duration(), 0) << "a prepared song is not current";
  run.play("set b");
  EXPECT_EQ(run.schedule.duration(), 4) << "its duration came before it was current";
  EXPECT_EQ(run.schedule.phase(), Schedule::Phase::Song);
  run.play("stop");
  EXPECT_EQ(run.schedule.phase(), Schedule::Phase::Stopped);
}

// With no song set, neither the pause nor the seek reaches the engine. Once a plays they do,
// except for a seek to a value that is not a number.
TEST(Schedule, SeekAndPauseOnlyForTheCurrentSong) {
  Player run;
  run.play("pause");
  run.schedule.seek(1);
  EXPECT_EQ(run.commands(), "");
  run.play("set a; start");
  run.engine.commands.clear();
  run.schedule.seek(1.5);
  run.schedule.seek(std::numeric_limits<double>::quiet_NaN());
  run.play("pause");
  EXPECT_EQ(run.commands(), "seek 1.5 | pause");
}

}  // namespace
}  // namespace sorvel::playback
