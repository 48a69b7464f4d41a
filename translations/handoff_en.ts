<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>HandOff</name>
    <message>
        <source>曲が登録されていません。</source>
        <translation>There are no songs in the play list.</translation>
    </message>
    <message>
        <source>ファイル名に改行を含む曲があるため、プレイリストを渡せません。<byte value="xd"/>
%1</source>
        <translation>A song&apos;s file name holds a line break, so the play list cannot be handed off.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>曲間の無音ファイルが見つからないため、プレイリストを渡せません。<byte value="xd"/>
%1</source>
        <translation>The silent track played between songs is missing, so the play list cannot be handed off.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>このまま渡しますか？</source>
        <translation>Hand it off as it is?</translation>
    </message>
    <message>
        <source>プレイリストを書き込めませんでした。<byte value="xd"/>
%1</source>
        <translation>Could not write the play list.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>プレイリスト(.m3u)を開くプログラムが登録されていません。<byte value="xd"/>
音楽プレーヤーを入れ、ファイルマネージャーで .m3u ファイルを右クリックして「別のアプリケーションで開く」から選び、既定にしてください。<byte value="xd"/>
プレイリストは次の場所に書き込みました。<byte value="xd"/>
%1</source>
        <translation>No program is set to open play lists (.m3u).<byte value="xd"/>
Install a music player, right-click an .m3u file in the file manager, choose the player under “Open With Other Application” and make it the default.<byte value="xd"/>
The play list was written to:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>sorvel::handoff::Main</name>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>表示する拡張子の限定(&amp;E)</source>
        <translation>Shown &amp;Extensions...</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)を全て消します</source>
        <translation>Clears the whole play list</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存してあるプレイリスト(曲順リスト)を読み込みます</source>
        <translation>Loads a saved play list</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)を保存します</source>
        <translation>Saves the play list</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)を印刷します</source>
        <translation>Prints the play list</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>曲を追加します</source>
        <translation>Adds the song to the play list</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>追加した曲を取り消します</source>
        <translation>Takes the song off the play list</translation>
    </message>
    <message>
        <source>順先</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>曲順を先にします</source>
        <translation>Moves the song up the play list</translation>
    </message>
    <message>
        <source>順後</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>曲順を後にします</source>
        <translation>Moves the song down the play list</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>このソフトの情報・URLを表示します</source>
        <translation>Shows the program&apos;s version and web address</translation>
    </message>
    <message>
        <source>選択中のファイル名です</source>
        <translation>The name of the chosen file</translation>
    </message>
    <message>
        <source>曲順 先</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>曲順 後</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>全てよし</source>
        <translation>All set</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)です</source>
        <translation>The play list: the songs in the order they play</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)が全て消えます。<byte value="xd"/>
よろしいですか？</source>
        <translation>The whole play list will be cleared.<byte value="xd"/>
Are you sure?</translation>
    </message>
    <message>
        <source>プレイリスト削除</source>
        <translation>Clear Play List</translation>
    </message>
    <message>
        <source>プレイリストは今渡したところです。もう一度渡すと 2 回重ねて再生されることがあります。渡しますか？</source>
        <translation>The play list has just been handed off. Handing it off again may make the player play it twice over. Hand it off again?</translation>
    </message>
    <message>
        <source>プレイリストを %1 に渡しました</source>
        <translation>Play list handed to %1</translation>
    </message>
    <message>
        <source>既定のプレーヤー</source>
        <translation>the default player</translation>
    </message>
    <message>
        <source>表示したい拡張子を *.mp3 というような形式で指定してください。複数指定する場合は ; で区切ることで可能です。</source>
        <translation>Enter the extensions to show in the form *.mp3. Separate several with ;.</translation>
    </message>
</context>
<context>
    <name>sorvel::handoff::SplashForm</name>
    <message>
        <source>Sorvel project</source>
        <translation>Sorvel project</translation>
    </message>
    <message>
        <source>Free software; no warranty.</source>
        <translation>Free software; no warranty.</translation>
    </message>
    <message>
        <source>&#x3000;このソフトの最新版は %1 で入手できます。</source>
        <translation>The latest version of this program is at %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source> Ver.%1</source>
        <translation> Ver. %1</translation>
    </message>
</context>
<context>
    <name>sorvel::handoff::imlTreeView</name>
    <message>
        <source>DeskTop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>マイドキュメント</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>テンポラリ</source>
        <translation>Temp</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>フォルダ「%1」が見つかりません。</source>
        <translation>Cannot find the folder “%1”.</translation>
    </message>
</context>
</TS>
