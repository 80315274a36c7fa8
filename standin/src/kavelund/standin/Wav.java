package kavelund.standin;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/** A short generated WAV file (PCM, mono, 16 bit): the stand-in's "digest" audio. */
final class Wav {
    private Wav() {}

    static final int RATE = 16_000;

    /** Two seconds: a soft two-note chime that fades out, so a player has something to play. */
    static byte[] chime() {
        int samples = RATE * 2;
        ByteBuffer b = ByteBuffer.allocate(44 + samples * 2).order(ByteOrder.LITTLE_ENDIAN);
        b.put("RIFF".getBytes()).putInt(36 + samples * 2).put("WAVE".getBytes());
        b.put("fmt ".getBytes()).putInt(16).putShort((short) 1).putShort((short) 1)
                .putInt(RATE).putInt(RATE * 2).putShort((short) 2).putShort((short) 16);
        b.put("data".getBytes()).putInt(samples * 2);
        for (int i = 0; i < samples; i++) {
            double t = (double) i / RATE;
            double freq = t < 1.0 ? 660.0 : 880.0;
            double fade = 1.0 - (t % 1.0);
            b.putShort((short) (Math.sin(2 * Math.PI * freq * t) * fade * 8000));
        }
        return b.array();
    }
}
