<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CardLayout</name>
    <message>
        <source>つないだ曲: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全%1曲</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カセット J カード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MD ラベル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD インデックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トラックマーク位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入りきらなかった曲: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>曲名を省略した曲: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトルを省略しました</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopServices</name>
    <message>
        <source>プレイリスト (*.m3u;*.m3u8);;その他 (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリスト (*.m3u);;その他 (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>ファイルコピー時に何らかのエラーが発生。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エラートラップルーチン</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Medium</name>
    <message>
        <source>指定しない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MD 60分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MD 74分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MD 80分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カセット C46 (片面23分)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カセット C60 (片面30分)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カセット C90 (片面45分)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAT 60分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAT 90分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAT 120分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD-R 74分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD-R 80分</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>自動 (デスクトップの既定)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayList</name>
    <message>
        <source>全%1曲</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayListCommands</name>
    <message>
        <source>同名のファイルが存在します。<byte value="xd"/>
上書きしますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル名に改行を含む曲があるため、プレイリストを保存できません。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリストを保存できませんでした。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;新しいプレイリストを読み込むと、今のプレイリスト(曲順リスト)が<byte value="xd"/>
書き変わってしまいます。<byte value="xd"/>
<byte value="xd"/>
&#x3000;よろしいですか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリストの読込</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリストを読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリストに長すぎる行があるため、読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレイリストが大きすぎるため、読み込めませんでした。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>どあほ。そんなにはいるわけねぇだろ。99曲までだぞ。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>えらーだっつーの</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayListEditing</name>
    <message>
        <source>どあほ。そんなにはいるわけねぇだろ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>えらーだっつーの</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル名に改行を含む曲は、プレイリストに追加できません。<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Playable</name>
    <message>
        <source>次の曲は再生できないため、録音に穴があきます:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほか %1 曲</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>経過 %1 / 残り %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunPlan</name>
    <message>
        <source>%1 超過</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>残り %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2</source>
        <extracomment>Two sentences of a message, one after the other.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合計 %1 以上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合計 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A面 %1 / B面 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A面 %1曲 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A面 %1曲 %2 以上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B面 %1曲 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B面 %1曲 %2 以上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the names of songs in a list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>長すぎる曲があります: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このまま録音しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音時間がメディアの長さを %1 超えています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A面が %1 長すぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B面が %1 長すぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」(%2) は片面 (%3) に入りません。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
