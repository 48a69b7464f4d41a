<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CopyProgress</name>
    <message>
        <source>コピー</source>
        <translation>Copying</translation>
    </message>
    <message>
        <source>コピーしています: %1</source>
        <translation>Copying %1</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QtDesktopServices</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>ファイルの場所:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>ファイル名(&amp;N):</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>ファイルの種類:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>フォルダーの参照</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>フォルダーの場所:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>フォルダー(&amp;F):</source>
        <translation>&amp;Folder:</translation>
    </message>
    <message>
        <source>ja_JP</source>
        <comment>the interface&apos;s language, as a locale name</comment>
        <translation>en_US</translation>
    </message>
</context>
<context>
    <name>sorvel::ui::PlayListView</name>
    <message>
        <source>次の曲とつなぐ (曲間なし)</source>
        <translation>Join to Next Song (No Gap)</translation>
    </message>
</context>
<context>
    <name>sorvel::ui::PrintDialog</name>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>レイアウト</source>
        <translation>Layout:</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>PDF に保存...</source>
        <translation>Save as PDF...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>同名のファイルが存在します。<byte value="xd"/>
上書きしますか？</source>
        <translation>A file with this name already exists.<byte value="xd"/>
Do you want to replace it?</translation>
    </message>
    <message>
        <source>PDF を保存できませんでした。<byte value="xd"/>
%1</source>
        <translation>The PDF could not be saved.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation>The list could not be printed.</translation>
    </message>
</context>
</TS>
