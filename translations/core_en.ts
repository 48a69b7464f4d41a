<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CardLayout</name>
    <message>
        <source>つないだ曲: %1</source>
        <translation>Joined: %1</translation>
    </message>
    <message>
        <source>A面</source>
        <translation>Side A</translation>
    </message>
    <message>
        <source>B面</source>
        <translation>Side B</translation>
    </message>
    <message>
        <source>全%1曲</source>
        <translation>Songs: %1</translation>
    </message>
    <message>
        <source>カセット J カード</source>
        <translation>Cassette J-card</translation>
    </message>
    <message>
        <source>MD ラベル</source>
        <translation>MD label</translation>
    </message>
    <message>
        <source>CD インデックス</source>
        <translation>CD insert</translation>
    </message>
    <message>
        <source>トラックマーク位置</source>
        <translation>Track mark positions</translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>入りきらなかった曲: %1</source>
        <translation>Songs left out: %1</translation>
    </message>
    <message>
        <source>曲名を省略した曲: %1</source>
        <translation>Titles shortened: %1</translation>
    </message>
    <message>
        <source>タイトルを省略しました</source>
        <translation>The title was shortened</translation>
    </message>
</context>
<context>
    <name>DesktopServices</name>
    <message>
        <source>プレイリスト (*.m3u;*.m3u8);;その他 (*.*)</source>
        <translation>Play lists (*.m3u;*.m3u8);;All files (*.*)</translation>
    </message>
    <message>
        <source>プレイリスト (*.m3u);;その他 (*.*)</source>
        <translation>Play lists (*.m3u);;All files (*.*)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>ファイルコピー時に何らかのエラーが発生。</source>
        <translation>Something went wrong while copying a file.</translation>
    </message>
    <message>
        <source>エラートラップルーチン</source>
        <translation>Error Trap Routine</translation>
    </message>
</context>
<context>
    <name>Medium</name>
    <message>
        <source>指定しない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>MD 60分</source>
        <translation>MD 60 min</translation>
    </message>
    <message>
        <source>MD 74分</source>
        <translation>MD 74 min</translation>
    </message>
    <message>
        <source>MD 80分</source>
        <translation>MD 80 min</translation>
    </message>
    <message>
        <source>カセット C46 (片面23分)</source>
        <translation>Cassette C46 (23 min a side)</translation>
    </message>
    <message>
        <source>カセット C60 (片面30分)</source>
        <translation>Cassette C60 (30 min a side)</translation>
    </message>
    <message>
        <source>カセット C90 (片面45分)</source>
        <translation>Cassette C90 (45 min a side)</translation>
    </message>
    <message>
        <source>DAT 60分</source>
        <translation>DAT 60 min</translation>
    </message>
    <message>
        <source>DAT 90分</source>
        <translation>DAT 90 min</translation>
    </message>
    <message>
        <source>DAT 120分</source>
        <translation>DAT 120 min</translation>
    </message>
    <message>
        <source>CD-R 74分</source>
        <translation>CD-R 74 min</translation>
    </message>
    <message>
        <source>CD-R 80分</source>
        <translation>CD-R 80 min</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>自動 (デスクトップの既定)</source>
        <translation>Automatic (desktop default)</translation>
    </message>
</context>
<context>
    <name>PlayList</name>
    <message>
        <source>全%1曲</source>
        <translation>Songs: %1</translation>
    </message>
</context>
<context>
    <name>PlayListCommands</name>
    <message>
        <source>同名のファイルが存在します。<byte value="xd"/>
上書きしますか？</source>
        <translation>A file with this name already exists.<byte value="xd"/>
Do you want to replace it?</translation>
    </message>
    <message>
        <source>ファイル名に改行を含む曲があるため、プレイリストを保存できません。<byte value="xd"/>
%1</source>
        <translation>The play list cannot be saved: a song's file name contains a line break.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>プレイリストを保存できませんでした。<byte value="xd"/>
%1</source>
        <translation>Could not save the play list.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&#x3000;新しいプレイリストを読み込むと、今のプレイリスト(曲順リスト)が<byte value="xd"/>
書き変わってしまいます。<byte value="xd"/>
<byte value="xd"/>
&#x3000;よろしいですか？</source>
        <translation>Loading a new play list replaces the current play list (the song order).<byte value="xd"/>
<byte value="xd"/>
Do you want to go on?</translation>
    </message>
    <message>
        <source>プレイリストの読込</source>
        <translation>Load Play List</translation>
    </message>
    <message>
        <source>プレイリストを読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation>Could not load the play list.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>プレイリストに長すぎる行があるため、読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation>Could not load the play list: it has a line that is too long.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>プレイリストが大きすぎるため、読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation>Could not load the play list: it is too large.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>どあほ。そんなにはいるわけねぇだろ。99曲までだぞ。</source>
        <translation>You numbskull. No way all that fits in. 99 songs, tops!</translation>
    </message>
    <message>
        <source>えらーだっつーの</source>
        <translation>Error, I'm tellin' ya</translation>
    </message>
</context>
<context>
    <name>PlayListEditing</name>
    <message>
        <source>どあほ。そんなにはいるわけねぇだろ</source>
        <translation>You numbskull. No way that fits in.</translation>
    </message>
    <message>
        <source>えらーだっつーの</source>
        <translation>Error, I'm tellin' ya</translation>
    </message>
    <message>
        <source>ファイル名に改行を含む曲は、プレイリストに追加できません。<byte value="xd"/>
%1</source>
        <translation>A song whose file name contains a line break cannot be added to the play list.<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>Playable</name>
    <message>
        <source>次の曲は再生できないため、録音に穴があきます:</source>
        <translation>These songs cannot be played, so the recording will have gaps:</translation>
    </message>
    <message>
        <source>ほか %1 曲</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>経過 %1 / 残り %2</source>
        <translation>%1 elapsed / %2 left</translation>
    </message>
</context>
<context>
    <name>RunPlan</name>
    <message>
        <source>%1 超過</source>
        <translation>%1 over</translation>
    </message>
    <message>
        <source>残り %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>%1%2</source>
        <extracomment>Two sentences of a message, one after the other.</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>合計 %1 以上</source>
        <translation>Total: %1 or more</translation>
    </message>
    <message>
        <source>合計 %1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>A面 %1 / B面 %2</source>
        <translation>Side A: %1 / Side B: %2</translation>
    </message>
    <message>
        <source>A面 %1曲 %2</source>
        <translation>Side A: %1 song(s), %2</translation>
    </message>
    <message>
        <source>A面 %1曲 %2 以上</source>
        <translation>Side A: %1 song(s), %2 or more</translation>
    </message>
    <message>
        <source>B面 %1曲 %2</source>
        <translation>Side B: %1 song(s), %2</translation>
    </message>
    <message>
        <source>B面 %1曲 %2 以上</source>
        <translation>Side B: %1 song(s), %2 or more</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the names of songs in a list.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>長すぎる曲があります: %1</source>
        <translation>Too long for a side: %1</translation>
    </message>
    <message>
        <source>このまま録音しますか？</source>
        <translation>Record anyway?</translation>
    </message>
    <message>
        <source>録音時間がメディアの長さを %1 超えています。</source>
        <translation>The recording runs %1 longer than the medium.</translation>
    </message>
    <message>
        <source>A面が %1 長すぎます。</source>
        <translation>Side A is %1 too long.</translation>
    </message>
    <message>
        <source>B面が %1 長すぎます。</source>
        <translation>Side B is %1 too long.</translation>
    </message>
    <message>
        <source>「%1」(%2) は片面 (%3) に入りません。</source>
        <translation>“%1” (%2) does not fit on one side (%3).</translation>
    </message>
</context>
</TS>
