<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>GapMenu</name>
    <message>
        <source>2 秒 (MD・CD-R)</source>
        <translation>2 s (MD, CD-R)</translation>
    </message>
    <message>
        <source>3 秒 (DAT)</source>
        <translation>3 s (DAT)</translation>
    </message>
    <message>
        <source>4 秒 (カセット)</source>
        <translation>4 s (cassette)</translation>
    </message>
    <message>
        <source>5 秒 (標準)</source>
        <translation>5 s (standard)</translation>
    </message>
    <message>
        <source>曲間の長さ</source>
        <translation>Gap between songs</translation>
    </message>
    <message>
        <source>その他...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>曲間の長さを秒で入力してください (0.5〜30)</source>
        <translation>Enter the gap between songs in seconds (0.5–30)</translation>
    </message>
    <message>
        <source>0.5 から 30 までの秒数を入力してください。</source>
        <translation>Enter a number of seconds from 0.5 to 30.</translation>
    </message>
</context>
<context>
    <name>MediaMenu</name>
    <message>
        <source>録音メディア</source>
        <translation>Recording medium</translation>
    </message>
</context>
<context>
    <name>RecordingLauncher</name>
    <message>
        <source>録音ウィンドウを開けませんでした。</source>
        <translation>The recording window could not be opened.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Sorvel2 は既に起動しています。</source>
        <translation>Sorvel2 is already running.</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <source>一時的にファイルを保管するフォルダを指定してください。デスクトップに作ったフォルダなどを指定することをおすすめします。</source>
        <translation>Choose a folder to keep copies of the songs in while you work. A folder you made on the desktop is a good choice.</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::LevelMeter</name>
    <message>
        <source>出力のピークレベルです (-60〜0 dBFS)</source>
        <translation>Peak level of the output (-60 to 0 dBFS)</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::LoudnessOptions</name>
    <message>
        <source>音量調整は最も大きい部分で行う</source>
        <translation>Level test on the loudest part</translation>
    </message>
    <message>
        <source>曲ごとの音量をそろえる</source>
        <translation>Even out the loudness of songs</translation>
    </message>
    <message>
        <source>測定中 %1/%2</source>
        <translation>Measuring %1/%2</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::Main</name>
    <message>
        <source>アルバムの続きの曲はつなぐ</source>
        <translation>Join consecutive tracks of an album</translation>
    </message>
    <message>
        <source>設定ファイル「%1」は大きすぎるため読み込めません(1 MiB まで)。一時保存フォルダを指定し直してください。</source>
        <translation>The settings file &quot;%1&quot; is too large to read (1 MiB at most). Please choose the work folder again.</translation>
    </message>
    <message>
        <source>改行を含む名前のフォルダは一時保存フォルダにできません。別のフォルダを指定してください。</source>
        <translation>A folder whose name contains a line break cannot be the work folder. Please choose another folder.</translation>
    </message>
    <message>
        <source>設定ファイルが保存できません。</source>
        <translation>The settings file cannot be saved.</translation>
    </message>
    <message>
        <source>一時保存フォルダの記録「%1」を書き込めないため、曲を追加できません。</source>
        <translation>The song cannot be added: the work folder&apos;s record &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>「%1」はパスが長すぎるため、曲を追加できません。</source>
        <translation>&quot;%1&quot; cannot be added: its path is too long.</translation>
    </message>
    <message>
        <source>作業用の情報(曲順・一時保存した音楽ファイル)を全て消します。よろしいですか？</source>
        <translation>This clears all working data (the song order and the songs copied to the work folder). Are you sure?</translation>
    </message>
    <message>
        <source>プレイリスト削除</source>
        <translation>Clear Play List</translation>
    </message>
    <message>
        <source>このまま録音しますか？</source>
        <translation>Record anyway?</translation>
    </message>
    <message>
        <source>拡張子を指定してください。セミコロン(;)で区切れます。</source>
        <translation>Enter the file extensions to show, separated by semicolons (;).</translation>
    </message>
    <message>
        <source>拡張子の指定</source>
        <translation>File Extensions</translation>
    </message>
    <message>
        <source>選択中のファイル名です</source>
        <translation>The selected file</translation>
    </message>
    <message>
        <source>フォルダ「%1」を開けません。</source>
        <translation>The folder &quot;%1&quot; cannot be opened.</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>曲を追加します</source>
        <translation>Adds the song</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>追加した曲を取り消します</source>
        <translation>Removes the added song</translation>
    </message>
    <message>
        <source>曲順 先</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>曲順を先にします</source>
        <translation>Moves the song earlier</translation>
    </message>
    <message>
        <source>曲順 後</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>曲順を後にします</source>
        <translation>Moves the song later</translation>
    </message>
    <message>
        <source>ﾃﾞｽｸﾄｯﾌﾟを表示します</source>
        <translation>Goes to the desktop</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)です</source>
        <translation>The play list (the song order)</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>プレイリスト(曲順リスト)を全て消します</source>
        <translation>Clears the whole playlist</translation>
    </message>
    <message>
        <source>全てよし</source>
        <translation>All set</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>表示する拡張子を限定(&amp;E)</source>
        <translation>Show only these &amp;extensions...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>一時保存フォルダ(作業スペース)のパスを変更(&amp;F)</source>
        <translation>Change the work &amp;folder...</translation>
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
        <source>出力デバイス...</source>
        <translation>Output device...</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存してあるプレイリスト(曲順リスト)を読み込みます</source>
        <translation>Opens a saved play list</translation>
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
        <source>一時</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。</source>
        <translation>Chooses the work folder that holds copies of the songs.</translation>
    </message>
    <message>
        <source>順先</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>順後</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>ﾃﾞｽｸﾄｯﾌﾟ</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します</source>
        <translation>Goes to the desktop folder</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>このソフトの情報・URLを表示します</source>
        <translation>Shows information about this program</translation>
    </message>
    <message>
        <source>取消</source>
        <comment>the narrow button beside the file list</comment>
        <translation>Del</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::OutputDialog</name>
    <message>
        <source>出力デバイス</source>
        <translation>Output Device</translation>
    </message>
    <message>
        <source>録音に使う出力デバイス:</source>
        <translation>Output device for recording:</translation>
    </message>
    <message>
        <source>出力形式</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::PlayForm</name>
    <message>
        <source>録音</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>曲順リストです</source>
        <translation>The song order</translation>
    </message>
    <message>
        <source>演奏中の曲情報です</source>
        <translation>The song now playing</translation>
    </message>
    <message>
        <source>再生位置などの調整が行えます。注意してください</source>
        <translation>Moves the playing position and more. Use with care</translation>
    </message>
    <message>
        <source>音量調整を終了する</source>
        <translation>End the level test</translation>
    </message>
    <message>
        <source>音量調整を終了し、ダビング段階に入ります</source>
        <translation>Ends the level test and moves on to dubbing</translation>
    </message>
    <message>
        <source>ダビングを開始する</source>
        <translation>Start dubbing</translation>
    </message>
    <message>
        <source>このボタンを押した瞬間から録音が始まります</source>
        <translation>Recording starts the moment you press this button</translation>
    </message>
    <message>
        <source>例外的な操作</source>
        <translation>Special actions</translation>
    </message>
    <message>
        <source>次の曲に飛ばす</source>
        <translation>Skip to the next song</translation>
    </message>
    <message>
        <source>現在の曲を強制的に終了し、次の曲に進めます</source>
        <translation>Ends the current song now and goes on to the next</translation>
    </message>
    <message>
        <source>曲順画面に戻る</source>
        <translation>Back to the song list</translation>
    </message>
    <message>
        <source>録音を取りやめ、プレイリスト(曲順リスト)編集画面に戻ります</source>
        <translation>Stops recording and goes back to editing the play list</translation>
    </message>
    <message>
        <source>Step 1
&#x3000;音量調整を
&#x3000;終了する</source>
        <translation>Step 1
End the
level test</translation>
    </message>
    <message>
        <source>Step 2
&#x3000;ダビングを
&#x3000;開始する</source>
        <translation>Step 2
Start
dubbing</translation>
    </message>
    <message>
        <source>次の曲に
飛ばす</source>
        <translation>Skip to
next song</translation>
    </message>
    <message>
        <source>曲順画面に
戻る</source>
        <translation>Back to
the list</translation>
    </message>
    <message>
        <source>出力: %1</source>
        <translation>Output: %1</translation>
    </message>
    <message>
        <source>音量調整を開始します。</source>
        <translation>The level test starts now.</translation>
    </message>
    <message>
        <source>音量調整開始の確認</source>
        <translation>Level Test</translation>
    </message>
    <message>
        <source>音量調整: %1 (%2〜)</source>
        <translation>Level test: %1 (from %2)</translation>
    </message>
    <message>
        <source>測定中 %1/%2</source>
        <translation>Measuring %1/%2</translation>
    </message>
    <message>
        <source>%1/%2 : %3  :再生中</source>
        <translation>%1/%2 : %3  (playing)</translation>
    </message>
    <message>
        <source>%1/%2 : %3  :一時停止中</source>
        <translation>%1/%2 : %3  (paused)</translation>
    </message>
    <message>
        <source>曲間:無音中</source>
        <translation>Gap: silence</translation>
    </message>
    <message>
        <source>一時停止中: 録音機も一時停止してください</source>
        <translation>Paused: pause the recorder too</translation>
    </message>
    <message>
        <source>トラックマーク: 今</source>
        <translation>Track mark: now</translation>
    </message>
    <message>
        <source>トラックマーク %1</source>
        <translation>Track mark in %1</translation>
    </message>
    <message>
        <source>この曲から録音する</source>
        <translation>Record from this song</translation>
    </message>
    <message>
        <source>%1 曲目から録音します</source>
        <translation>Recording from song %1</translation>
    </message>
    <message>
        <source>A面の録音が終わりました</source>
        <translation>Side A is recorded</translation>
    </message>
    <message>
        <source>A面が終わりました。テープを裏返して録音を始めてから OK を押してください。</source>
        <translation>Side A is done. Turn the tape over, start recording, then press OK.</translation>
    </message>
    <message>
        <source>Step1:音量調整終了</source>
        <translation>Step 1: level test ended</translation>
    </message>
    <message>
        <source>再生できません: %1</source>
        <translation>Cannot play: %1</translation>
    </message>
    <message>
        <source>出力デバイス「%1」が見つかりません。録音できません。</source>
        <translation>The output device &quot;%1&quot; is not found. Cannot record.</translation>
    </message>
    <message>
        <source>サウンド出力を開けません。録音できません。</source>
        <translation>The sound output cannot be opened. Cannot record.</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::PositionControls</name>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>sorvel::dubbing::frmAbout</name>
    <message>
        <source>%1のﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>&#x3000;詳しくは下URLをご参照ください。</source>
        <translation>See the address below for more.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>(C) Sorvel Project.  本ソフトウェアは無保証です。</source>
        <translation>(C) Sorvel Project.  This software comes with no warranty.</translation>
    </message>
</context>
</TS>
