<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Reason</name>
    <message>
        <source>This is not the address of a film</source>
        <translation>Das ist nicht die Adresse eines Films</translation>
    </message>
    <message>
        <source>The address cannot be used</source>
        <translation>Die Adresse kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>The address names a port that does not exist</source>
        <translation>Die Adresse nennt einen Port, den es nicht gibt</translation>
    </message>
    <message>
        <source>The address holds a character that must be escaped, such as a space, which is written %20</source>
        <translation>Die Adresse enthält ein Zeichen, das maskiert werden muss, etwa ein Leerzeichen, das %20 geschrieben wird</translation>
    </message>
    <message>
        <source>An address with a user name or password is not supported</source>
        <translation>Eine Adresse mit Benutzername oder Passwort wird nicht unterstützt</translation>
    </message>
    <message>
        <source>User name and password of the address are not text in UTF-8</source>
        <translation>Benutzername und Passwort der Adresse sind kein Text in UTF-8</translation>
    </message>
    <message>
        <source>{host} sends the player on without saying where to ({status})</source>
        <translation>{host} verweist weiter, ohne zu sagen wohin ({status})</translation>
    </message>
    <message>
        <source>This file type is not supported</source>
        <translation>Dieser Dateityp wird nicht unterstützt</translation>
    </message>
    <message>
        <source>An address with an IP address of version 6 as its host is not supported</source>
        <translation>Eine Adresse mit einer IP-Adresse der Version 6 als Rechner wird nicht unterstützt</translation>
    </message>
    <message>
        <source>An address that begins with http:// but has &quot;https&quot; further on is not supported</source>
        <translation>Eine Adresse, die mit http:// beginnt und weiter hinten „https“ enthält, wird nicht unterstützt</translation>
    </message>
    <message>
        <source>No file can be named like this film</source>
        <translation>Keine Datei kann wie dieser Film heißen</translation>
    </message>
    <message>
        <source>There is no file {place}</source>
        <translation>Die Datei {place} gibt es nicht</translation>
    </message>
    <message>
        <source>{place} is a folder</source>
        <translation>{place} ist ein Ordner</translation>
    </message>
    <message>
        <source>The file cannot be read</source>
        <translation>Die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The file is too large for a ticket</source>
        <translation>Die Datei ist zu groß für ein Ticket</translation>
    </message>
    <message>
        <source>This ticket names more than {number} films</source>
        <translation>Dieses Ticket nennt mehr als {number} Filme</translation>
    </message>
    <message>
        <source>The film of line {number} has a text of more than {words} characters, so nothing of this ticket is added</source>
        <translation>Der Film in Zeile {number} hat einen Text von mehr als {words} Zeichen, daher wird nichts aus diesem Ticket aufgenommen</translation>
    </message>
    <message>
        <source>This ticket names nothing that can be downloaded</source>
        <translation>Dieses Ticket nennt nichts, was geladen werden kann</translation>
    </message>
    <message>
        <source>This is a protected ticket</source>
        <translation>Das ist ein geschütztes Ticket</translation>
    </message>
    <message>
        <source>Line {number} of this ticket cannot be used, so nothing of it is added: {words}</source>
        <translation>Zeile {number} dieses Tickets ist nicht zu gebrauchen, daher wird nichts davon aufgenommen: {words}</translation>
    </message>
    <message>
        <source>This is a protected film</source>
        <translation>Das ist ein geschützter Film</translation>
    </message>
    <message>
        <source>The online services, which this protected film needs, cannot be reached</source>
        <translation>Die Online-Dienste, die dieser geschützte Film braucht, sind nicht erreichbar</translation>
    </message>
    <message>
        <source>The online services are not ready</source>
        <translation>Die Online-Dienste sind nicht bereit</translation>
    </message>
    <message>
        <source>The online services do not allow this download{detail}</source>
        <translation>Die Online-Dienste erlauben diesen Download nicht{detail}</translation>
    </message>
    <message>
        <source>{words} This protected film cannot be downloaded without them</source>
        <translation>{words} Ohne sie kann dieser geschützte Film nicht geladen werden</translation>
    </message>
    <message>
        <source>All slots are taken and none was given up</source>
        <translation>Alle Plätze sind belegt und keiner wurde freigegeben</translation>
    </message>
    <message>
        <source>The access to this protected film has expired (401)</source>
        <translation>Der Zugang zu diesem geschützten Film ist abgelaufen (401)</translation>
    </message>
    <message>
        <source>There is no host named {host}</source>
        <translation>Einen Rechner namens {host} gibt es nicht</translation>
    </message>
    <message>
        <source>The proxy&apos;s host name cannot be found{detail}</source>
        <translation>Der Rechnername des Proxys ist nicht zu finden{detail}</translation>
    </message>
    <message>
        <source>{host} does not accept connections</source>
        <translation>{host} nimmt keine Verbindungen an</translation>
    </message>
    <message>
        <source>The proxy {host} does not accept connections</source>
        <translation>Der Proxy {host} nimmt keine Verbindungen an</translation>
    </message>
    <message>
        <source>{host} did not answer in time</source>
        <translation>{host} hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>The proxy {host} did not answer in time</source>
        <translation>Der Proxy {host} hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>{host} could not be reached{detail}</source>
        <translation>{host} war nicht erreichbar{detail}</translation>
    </message>
    <message>
        <source>No secure connection to {host} could be made</source>
        <translation>Eine sichere Verbindung zu {host} kam nicht zustande</translation>
    </message>
    <message>
        <source>The certificate of {host} cannot be trusted</source>
        <translation>Dem Zertifikat von {host} kann nicht vertraut werden</translation>
    </message>
    <message>
        <source>The certificate of {host} has expired</source>
        <translation>Das Zertifikat von {host} ist abgelaufen</translation>
    </message>
    <message>
        <source>The certificate of {host} is not valid yet</source>
        <translation>Das Zertifikat von {host} ist noch nicht gültig</translation>
    </message>
    <message>
        <source>The certificate that was shown does not belong to {host}</source>
        <translation>Das vorgelegte Zertifikat gehört nicht zu {host}</translation>
    </message>
    <message>
        <source>The certificate of {host} is self-signed, so it proves nothing</source>
        <translation>Das Zertifikat von {host} ist selbst unterschrieben und beweist daher nichts</translation>
    </message>
    <message>
        <source>The certificate of {host} was issued by an authority that is not known here</source>
        <translation>Das Zertifikat von {host} stammt von einer Stelle, die hier nicht bekannt ist</translation>
    </message>
    <message>
        <source>The file of trusted certificates cannot be read</source>
        <translation>Die Datei mit den vertrauten Zertifikaten kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>{host} sends the player round in circles</source>
        <translation>{host} schickt den Player im Kreis herum</translation>
    </message>
    <message>
        <source>{host} sends the player on to where no film is</source>
        <translation>{host} schickt den Player dorthin weiter, wo kein Film ist</translation>
    </message>
    <message>
        <source>The connection to {host} broke again and again</source>
        <translation>Die Verbindung zu {host} ist immer wieder abgebrochen</translation>
    </message>
    <message>
        <source>{host} stopped sending</source>
        <translation>{host} hat aufgehört zu senden</translation>
    </message>
    <message>
        <source>{host} sends nothing</source>
        <translation>{host} sendet nichts</translation>
    </message>
    <message>
        <source>{host} gave no proper answer</source>
        <translation>{host} hat nicht richtig geantwortet</translation>
    </message>
    <message>
        <source>The film at {host} changed while it was downloaded</source>
        <translation>Der Film auf {host} hat sich während des Ladens geändert</translation>
    </message>
    <message>
        <source>The film from {host} is not the one that its checksum describes</source>
        <translation>Der Film von {host} ist nicht der, den seine Prüfsumme beschreibt</translation>
    </message>
    <message>
        <source>{host} has no checksum file of the film{detail}</source>
        <translation>Auf {host} gibt es keine Prüfsummendatei des Films{detail}</translation>
    </message>
    <message>
        <source>The film at {host} is empty (0 bytes)</source>
        <translation>Der Film auf {host} ist leer (0 Bytes)</translation>
    </message>
    <message>
        <source>{host} does not say how long the film is, so it cannot be downloaded</source>
        <translation>{host} sagt nicht, wie lang der Film ist, daher kann er nicht geladen werden</translation>
    </message>
    <message>
        <source>{host} sends a web page instead of a film</source>
        <translation>{host} schickt eine Webseite statt eines Films</translation>
    </message>
    <message>
        <source>This item has no address</source>
        <translation>Dieser Eintrag hat keine Adresse</translation>
    </message>
    <message>
        <source>{host} wants a valid user name and password ({status})</source>
        <translation>{host} verlangt einen gültigen Benutzernamen und das Passwort dazu ({status})</translation>
    </message>
    <message>
        <source>{host} wants a user name and password even to say how long the film is (HEAD, 401), so it cannot be downloaded</source>
        <translation>{host} verlangt Benutzernamen und Passwort sogar für die Frage nach der Länge des Films (HEAD, 401), daher kann er nicht geladen werden</translation>
    </message>
    <message>
        <source>{host} does not allow this film to be fetched ({status})</source>
        <translation>{host} erlaubt nicht, diesen Film zu laden ({status})</translation>
    </message>
    <message>
        <source>{host} has no film at this address ({status})</source>
        <translation>Auf {host} gibt es unter dieser Adresse keinen Film ({status})</translation>
    </message>
    <message>
        <source>The proxy wants a user name and password ({status})</source>
        <translation>Der Proxy verlangt Benutzername und Passwort ({status})</translation>
    </message>
    <message>
        <source>The proxy {host} wants a user name and password (407)</source>
        <translation>Der Proxy {host} verlangt Benutzername und Passwort (407)</translation>
    </message>
    <message>
        <source>{host} does not answer the question of how long a film is (HEAD, {status}), so it cannot be downloaded</source>
        <translation>{host} beantwortet die Frage nach der Länge eines Films nicht (HEAD, {status}), daher kann er nicht geladen werden</translation>
    </message>
    <message>
        <source>{host} no longer has this film ({status})</source>
        <translation>Auf {host} gibt es diesen Film nicht mehr ({status})</translation>
    </message>
    <message>
        <source>{host} is asked too often ({status})</source>
        <translation>{host} wird zu oft gefragt ({status})</translation>
    </message>
    <message>
        <source>{host} refused the film ({status})</source>
        <translation>{host} hat den Film verweigert ({status})</translation>
    </message>
    <message>
        <source>{host} has trouble of its own ({status})</source>
        <translation>{host} hat selbst Schwierigkeiten ({status})</translation>
    </message>
    <message>
        <source>There is too little free space at {place}{detail}</source>
        <translation>Unter {place} ist zu wenig Platz frei{detail}</translation>
    </message>
    <message>
        <source>The disk with the folder for unfinished films is full</source>
        <translation>Der Datenträger mit dem Ordner für unfertige Filme ist voll</translation>
    </message>
    <message>
        <source>There is no room for the film in {place}</source>
        <translation>In {place} ist kein Platz für den Film</translation>
    </message>
    <message>
        <source>The disk does not take what arrives</source>
        <translation>Der Datenträger nimmt nicht an, was ankommt</translation>
    </message>
    <message>
        <source>The folder for unfinished films cannot be written</source>
        <translation>In den Ordner für unfertige Filme kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The film cannot be written to {place}</source>
        <translation>Der Film kann nicht nach {place} geschrieben werden</translation>
    </message>
    <message>
        <source>The folder {place} cannot be made or written</source>
        <translation>Der Ordner {place} kann nicht angelegt oder beschrieben werden</translation>
    </message>
    <message>
        <source>The film could not be fetched from {host}{detail}</source>
        <translation>Der Film konnte nicht von {host} geladen werden{detail}</translation>
    </message>
    <message>
        <source>The download failed although the server answers now</source>
        <translation>Der Download ist gescheitert, obwohl der Server jetzt antwortet</translation>
    </message>
    <message>
        <source>ask the provider</source>
        <translation>den Anbieter fragen</translation>
    </message>
    <message>
        <source>ask the provider for a direct address</source>
        <translation>den Anbieter nach einer direkten Adresse fragen</translation>
    </message>
    <message>
        <source>ask the provider for a new address</source>
        <translation>den Anbieter nach einer neuen Adresse fragen</translation>
    </message>
    <message>
        <source>ask the provider for another address</source>
        <translation>den Anbieter nach einer anderen Adresse fragen</translation>
    </message>
    <message>
        <source>ask the provider for another ticket</source>
        <translation>den Anbieter nach einem anderen Ticket fragen</translation>
    </message>
    <message>
        <source>ask the provider to renew it, and check the date of this computer</source>
        <translation>den Anbieter bitten, es zu erneuern, und das Datum dieses Rechners prüfen</translation>
    </message>
    <message>
        <source>check it and retry</source>
        <translation>ihn prüfen und es noch einmal versuchen</translation>
    </message>
    <message>
        <source>check the address</source>
        <translation>die Adresse prüfen</translation>
    </message>
    <message>
        <source>check the address and the network connection</source>
        <translation>die Adresse und die Netzwerkverbindung prüfen</translation>
    </message>
    <message>
        <source>check the date of this computer</source>
        <translation>das Datum dieses Rechners prüfen</translation>
    </message>
    <message>
        <source>check the network connection, and try again later</source>
        <translation>die Netzwerkverbindung prüfen und es später noch einmal versuchen</translation>
    </message>
    <message>
        <source>check the proxy settings</source>
        <translation>die Proxy-Einstellungen prüfen</translation>
    </message>
    <message>
        <source>give one from 1 to 65535</source>
        <translation>erlaubt ist 1 bis 65535</translation>
    </message>
    <message>
        <source>give one that begins with http:// or https:// and names a host</source>
        <translation>sie muss mit http:// oder https:// beginnen und einen Rechner nennen</translation>
    </message>
    <message>
        <source>give one that begins with http:// or https://, such as https://films.example/film.avi, or a ticket file (.tix)</source>
        <translation>eine Adresse, die mit http:// oder https:// beginnt, etwa https://films.example/film.avi, oder eine Ticket-Datei (.tix) angeben</translation>
    </message>
    <message>
        <source>give one that begins with https://, or one without that word</source>
        <translation>eine Adresse angeben, die mit https:// beginnt, oder eine ohne dieses Wort</translation>
    </message>
    <message>
        <source>give the host's name, or its IP address of version 4</source>
        <translation>den Namen des Rechners oder seine IP-Adresse der Version 4 angeben</translation>
    </message>
    <message>
        <source>it was deleted; check the checksum, or ask the provider</source>
        <translation>er wurde gelöscht; die Prüfsumme prüfen oder den Anbieter fragen</translation>
    </message>
    <message>
        <source>name both in the proxy settings, as in http://user:password@proxy:port</source>
        <translation>beides in den Proxy-Einstellungen angeben, wie in http://benutzer:passwort@proxy:port</translation>
    </message>
    <message>
        <source>perhaps one has to log in there first; ask the provider for a direct address</source>
        <translation>vielleicht muss man sich dort erst anmelden; den Anbieter nach einer direkten Adresse fragen</translation>
    </message>
    <message>
        <source>remove it and add it again</source>
        <translation>ihn entfernen und noch einmal hinzufügen</translation>
    </message>
    <message>
        <source>retry it</source>
        <translation>es noch einmal versuchen</translation>
    </message>
    <message>
        <source>retry it later</source>
        <translation>es später noch einmal versuchen</translation>
    </message>
    <message>
        <source>retry later</source>
        <translation>es später noch einmal versuchen</translation>
    </message>
    <message>
        <source>the address must end in .vesk, .xvid, .avi or .mkv</source>
        <translation>die Adresse muss auf .vesk, .xvid, .avi oder .mkv enden</translation>
    </message>
    <message>
        <source>the server may be too old, ask for a certificate, or speak http only</source>
        <translation>der Server ist vielleicht zu alt, verlangt ein Zertifikat oder spricht nur http</translation>
    </message>
    <message>
        <source>try again later</source>
        <translation>es später noch einmal versuchen</translation>
    </message>
    <message>
        <source>try again when the server is up</source>
        <translation>es noch einmal versuchen, wenn der Server läuft</translation>
    </message>
    <message>
        <source>what has arrived is kept, retry later</source>
        <translation>was da ist, bleibt; es später noch einmal versuchen</translation>
    </message>
</context>
</TS>
