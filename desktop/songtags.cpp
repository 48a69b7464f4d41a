#include "desktop/songtags.h"

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <vector>

#include "desktop/taglibname.h"

namespace sorvel::ui {
namespace {

constexpr int kMaxNumber = 999;

// The file's tags in the order they are asked, without ID3v1: TagLib reads
// ID3v1 as Latin-1, which turns the CP932 text our users' tags hold into
// nonsense that would hide the real text ID3Tag finds there.
std::vector<const TagLib::Tag*> TagsOf(TagLib::File* file) {
  std::vector<const TagLib::Tag*> tags;
  auto add = [&tags](const TagLib::Tag* tag) {
    if (tag) tags.push_back(tag);
  };
  if (auto* f = dynamic_cast<TagLib::MPEG::File*>(file)) {
    add(f->ID3v2Tag());
    add(f->APETag());
  } else if (auto* f = dynamic_cast<TagLib::FLAC::File*>(file)) {
    add(f->xiphComment());
    add(f->ID3v2Tag());
  } else if (auto* f = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
    add(f->ID3v2Tag());
    add(f->InfoTag());
  } else if (auto* f = dynamic_cast<TagLib::WavPack::File*>(file)) {
    add(f->APETag());
  } else if (auto* f = dynamic_cast<TagLib::APE::File*>(file)) {
    add(f->APETag());
  } else if (auto* f = dynamic_cast<TagLib::MPC::File*>(file)) {
    add(f->APETag());
  } else if (auto* f = dynamic_cast<TagLib::TrueAudio::File*>(file)) {
    add(f->ID3v2Tag());
  } else {
    add(file->tag());
  }
  return tags;
}

// The tag's own property map: TagLib's Tag::properties() is not virtual, so
// it is called on the tag's real type, where the disc number lives.
TagLib::PropertyMap PropertiesOf(const TagLib::Tag* tag) {
  if (auto* t = dynamic_cast<const TagLib::ID3v2::Tag*>(tag)) return t->properties();
  if (auto* t = dynamic_cast<const TagLib::Ogg::XiphComment*>(tag)) return t->properties();
  if (auto* t = dynamic_cast<const TagLib::MP4::Tag*>(tag)) return t->properties();
  if (auto* t = dynamic_cast<const TagLib::APE::Tag*>(tag)) return t->properties();
  if (auto* t = dynamic_cast<const TagLib::ASF::Tag*>(tag)) return t->properties();
  if (auto* t = dynamic_cast<const TagLib::RIFF::Info::Tag*>(tag)) return t->properties();
  return tag->properties();
}

int Bounded(long long number) {
  return number >= 1 && number <= kMaxNumber ? static_cast<int>(number) : 0;
}

// "2" and "2/3" are disc 2; anything else is no number.
int LeadingNumber(const TagLib::String& text) {
  const std::string s = text.to8Bit(true);
  long long number = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t first = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 6; ++i) {
    number = number * 10 + (s[i] - '0');
  }
  if (i == first || (i < s.size() && s[i] != '/' && s[i] != ' ')) return 0;
  return Bounded(number);
}

std::string Text(const TagLib::String& text) {
  return text.stripWhiteSpace().to8Bit(true);
}

}  // namespace

std::optional<SongTags> ReadSongTags(const QString& path) {
  QByteArray name;
  // Reading the headers (fast) tells a song from a file that only has a
  // song's extension.
  TagLib::FileRef ref(TagLibFileName(path, name), true, TagLib::AudioProperties::Fast);
  if (ref.isNull() || !ref.file()->isValid() || !ref.audioProperties() ||
      ref.audioProperties()->sampleRate() <= 0) {
    return std::nullopt;
  }
  SongTags tags;
  for (const TagLib::Tag* tag : TagsOf(ref.file())) {
    if (tags.title.empty()) tags.title = Text(tag->title());
    if (tags.artist.empty()) tags.artist = Text(tag->artist());
    if (tags.album.empty()) tags.album = Text(tag->album());
    if (tags.track == 0) tags.track = Bounded(tag->track());
    if (tags.disc == 0) {
      const TagLib::PropertyMap properties = PropertiesOf(tag);
      const auto disc = properties.find("DISCNUMBER");
      if (disc != properties.end() && !disc->second.isEmpty()) {
        tags.disc = LeadingNumber(disc->second.front());
      }
    }
  }
  return tags;
}

std::optional<SongTags> TagLibSongTags::tags(const std::string& path) const {
  return ReadSongTags(QString::fromStdString(path));
}

}  // namespace sorvel::ui
